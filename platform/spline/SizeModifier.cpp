/*
 * Turns a list of size keys into a width factor along a path and reads such keys from JSON.
 */
#include "platform/spline/SizeModifier.h"

#include <algorithm>
#include <cmath>

double SizeModifierKey::Influence(double percent) const {
    if (percent < outerStart || percent > outerEnd) return 0.0;
    // For a stretch from 0.4 to 0.6 the ramp is 0.05: at 0.425 the nearer end gives x = 0.5 and
    // influence 0.5, at 0.5 the influence is 1.
    const double ramp = (outerEnd - outerStart) * 0.25;
    // A stretch of no length applies fully at its single point instead of dividing by zero.
    if (ramp <= 0.0) return 1.0;
    const double in = std::min((percent - outerStart) / ramp, (outerEnd - percent) / ramp);
    const double x = std::clamp(in, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);  // smooth ease, no kink where the widening starts
}

double WidthScaleAt(const std::vector<SizeModifierKey>& keys, double percent) {
    double scale = 1.0;
    // Overlapping keys add up: two of size 1 at full influence give 3.
    for (const SizeModifierKey& key : keys) scale += key.size * key.Influence(percent);
    return scale;
}

void FieldCodec<SizeModifierKey>::Read(const Json& j, SizeModifierKey& v, ReadContext& ctx) {
    if (!j.is_object()) field_detail::Fail("an object with outerStart, outerEnd and size", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "outerStart" || key == "outerEnd") {
            double fraction = 0.0;
            FieldCodec<double>::Read(*it, fraction, ctx);
            // Written as a negated range test so that NaN is refused too.
            if (!(fraction >= 0.0 && fraction <= 1.0))
                throw DataError(key + " must be a fraction of the path from 0 to 1, got " +
                                field_detail::Describe(*it));
            (key == "outerStart" ? v.outerStart : v.outerEnd) = fraction;
        } else if (key == "size") {
            FieldCodec<float>::Read(*it, v.size, ctx);
        } else {
            throw DataError("unknown key '" + key + "' in a size key (outerStart, outerEnd, size)");
        }
    }
}
