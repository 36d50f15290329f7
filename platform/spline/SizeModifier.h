#pragma once
#include <vector>

#include "platform/scenes/Reflection.h"

/// One widening of a path mesh: over the stretch from `outerStart` to `outerEnd` (fractions of
/// the path) the cross-section grows in width by `size` times its own width. The growth eases
/// in over the first quarter of the stretch, holds, and eases out over the last quarter.
struct SizeModifierKey {
    double outerStart = 0.0;
    double outerEnd = 0.0;
    float size = 0.0f;

    /// How much of `size` applies at `percent`: 0 outside the stretch, 1 in its middle half.
    double Influence(double percent) const;
    friend bool operator==(const SizeModifierKey&, const SizeModifierKey&) = default;
};

/// Width factor of a cross-section at `percent`: 1 plus the size of every key, each by its influence.
double WidthScaleAt(const std::vector<SizeModifierKey>& keys, double percent);

/// Keys in data files: {"outerStart": 0.4, "outerEnd": 0.6, "size": 1.5}.
template <>
struct FieldCodec<SizeModifierKey> : FieldCodecBase<SizeModifierKey> {
    static const char* Name() { return "size key"; }
    static void Read(const Json& j, SizeModifierKey& v, ReadContext& ctx);
    static Json Write(const SizeModifierKey& v) {
        return Json{{"outerStart", v.outerStart}, {"outerEnd", v.outerEnd}, {"size", v.size}};
    }
};
