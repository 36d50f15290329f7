#pragma once
#include <optional>
#include <string>

/// How the autoplayer chooses between holding and releasing the screen.
struct AutoplayPolicy {
    enum class Kind {
        Hold,     // always holds
        Release,  // never holds
        Smart,    // looks ahead along the track (TrackLookahead)
        Noisy     // smart, but each half second wrong with probability wrongChance
    };
    Kind kind = Kind::Smart;
    /// Noisy: the chance, 0..1, that a half second's choice is the opposite of smart's.
    double wrongChance = 0.0;

    /// Reads "hold", "release", "smart" or "noisy:P" (P a number in 0..1). On failure returns
    /// nothing and says why in `error`.
    static std::optional<AutoplayPolicy> Parse(const std::string& text, std::string& error);
    /// The policy as Parse reads it ("noisy:0.25").
    std::string Name() const;
};
