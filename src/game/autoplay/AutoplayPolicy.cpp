/*
 * Converts an autoplay policy between its text form and its kind and chance. Parse matches the
 * three plain words exactly, then the "noisy:" prefix with its number; Name writes the same forms
 * back.
 */
#include "autoplay/AutoplayPolicy.h"

#include <cmath>
#include <sstream>

std::optional<AutoplayPolicy> AutoplayPolicy::Parse(const std::string& text, std::string& error) {
    if (text == "hold") return AutoplayPolicy{Kind::Hold};
    if (text == "release") return AutoplayPolicy{Kind::Release};
    if (text == "smart") return AutoplayPolicy{Kind::Smart};
    if (text.rfind("noisy:", 0) == 0) {
        const std::string number = text.substr(6);
        try {
            std::size_t used = 0;
            const double p = std::stod(number, &used);
            // The number must use up the whole text: "0.5x" stops after 3 of 4 characters and is
            // refused.
            if (used == number.size() && std::isfinite(p) && p >= 0.0 && p <= 1.0)
                return AutoplayPolicy{Kind::Noisy, p};
        } catch (const std::exception&) {
        }
        // Reached both when stod throws, as for an empty number, and when the check above fails.
        error = "'" + text + "': the chance of a wrong choice after 'noisy:' must be a number from 0 to 1";
        return std::nullopt;
    }
    error = "unknown policy '" + text + "' (the policies are hold, release, smart and noisy:P with P from 0 to 1)";
    return std::nullopt;
}

std::string AutoplayPolicy::Name() const {
    switch (kind) {
        case Kind::Hold:
            return "hold";
        case Kind::Release:
            return "release";
        case Kind::Smart:
            return "smart";
        case Kind::Noisy:
            break;
    }
    std::ostringstream out;
    // The stream's default precision keeps six significant digits, so 0.12345678 is written as
    // 0.123457.
    out << "noisy:" << wrongChance;
    return out.str();
}
