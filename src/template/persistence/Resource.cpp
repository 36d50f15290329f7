#include "persistence/Resource.h"

namespace MorvGames::SaveSystem {
BALLCHAIN_DATA_ASSET(Resource);

void Resource::Reflect(Fields<Resource>& f) {
    f.Field("maximum", &Resource::maximum).Field("minimum", &Resource::minimum).Field("amount", &Resource::amount);
}

// The minimum is tested first, so with the bounds crossed everything at or above the minimum
// becomes the maximum.
// Taken in 64 bits so that sums near the limits of the type saturate instead of wrapping.
std::int32_t Resource::Clamp(std::int64_t v) const {
    if (v < minimum) return minimum;
    if (v > maximum) return maximum;
    return static_cast<std::int32_t>(v);
}

void Resource::SetAmount(std::int32_t v) {
    amount = Clamp(v);
    OnValueChanged.Raise(amount);
    Save([this](BinaryWriter& bw) { WriteData(bw); });
}

void Resource::Increase(std::int32_t increaseAmount) {
    if (amount < maximum) SetAmount(Clamp(std::int64_t(amount) + Clamp(increaseAmount)));
}

void Resource::MaximumIncrease() {
    if (amount < maximum) SetAmount(maximum);
}

void Resource::Decrease(std::int32_t count) {
    if (amount > minimum) SetAmount(Clamp(std::int64_t(amount) - count));
}

void Resource::ResetValue() { SetAmount(minimum); }

void Resource::OnValidate() { SetAmount(amount); }

void Resource::OnEnable() {
    Initialize(name());
    Load([this](BinaryReader& reader) { ReadData(reader); });
}

void Resource::WriteData(BinaryWriter& bw) const { bw.Write(amount); }

void Resource::ReadData(BinaryReader& reader) {
    amount = reader.ReadInt32();  // as stored: bounds apply to writes only
    OnValueChanged.Raise(amount);
}
}  // namespace MorvGames::SaveSystem
