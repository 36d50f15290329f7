/*
 * Keeps the set of pause reasons as bits in one byte, logs each change, and turns the set into a
 * time scale and a readable text.
 */
#include "platform/loop/Pause.h"

#include <array>
#include <string>

#include "platform/Log.h"
#include "platform/loop/Time.h"

namespace {
// Indexed by PauseReason, so the order must match the enum; a new reason needs its name here, or
// Set ignores it.
constexpr std::array<const char*, 5> kNames = {"menu", "hidden", "context lost", "not viewable", "service screen"};
constexpr unsigned kCombinations = 1u << kNames.size();
}  // namespace

void Pause::Set(PauseReason reason, bool on) {
    const auto index = static_cast<unsigned>(reason);
    if (index >= kNames.size() || Has(reason) == on) return;
    if (on)
        reasons_ |= Bit(reason);
    else
        reasons_ &= static_cast<std::uint8_t>(~Bit(reason));
    Log::Info(std::string("pause: ") + kNames[index] + (on ? " on" : " off") +
              (IsPaused() ? std::string(" (paused: ") + Describe() + ")" : std::string(" (running)")));
}

bool Pause::Has(PauseReason reason) { return (reasons_ & Bit(reason)) != 0; }

float Pause::TimeScale() { return IsPaused() ? 0.0f : Time::timeScale(); }

// The pointer stays valid after the reasons change, since it refers to a static table: mask 3
// (bits 0 and 1) always reads "menu, hidden".
const char* Pause::Describe() {
    // Every combination of reasons: built once each, on first use.
    static std::array<std::string, kCombinations> texts = [] {
        std::array<std::string, kCombinations> all;
        for (unsigned mask = 0; mask < all.size(); ++mask)
            for (unsigned i = 0; i < kNames.size(); ++i)
                if (mask & (1u << i)) all[mask] += (all[mask].empty() ? "" : ", ") + std::string(kNames[i]);
        return all;
    }();
    return texts[reasons_ & (kCombinations - 1)].c_str();
}
