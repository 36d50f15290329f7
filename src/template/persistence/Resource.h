#pragma once
#include <cstdint>
#include <limits>

#include "flow/CallbackList.h"
#include "persistence/Saveable.h"
#include "platform/scenes/Reflection.h"

namespace MorvGames::SaveSystem {
/// A clamped integer amount (coins, lives, ...) that is saved on every write.
/// Editor asset menu: "Economy/Resource".
class Resource : public Saveable {
public:
    static void Reflect(Fields<Resource>& f);

    /// Told the new amount after every write and after loading.
    CallbackList<std::int32_t> OnValueChanged;

    std::int32_t Amount() const { return amount; }
    /// Clamps `v` to [minimum, maximum], stores it, tells the listeners and saves (always, even
    /// when the value is unchanged).
    void SetAmount(std::int32_t v);
    std::int32_t Maximum() const { return maximum; }
    /// Sets the upper bound only: the amount is not clamped, saved or announced until it is written.
    void SetMaximum(std::int32_t v) { maximum = v; }

    /// Adds `increaseAmount`, itself first clamped to the bounds; only below the maximum.
    void Increase(std::int32_t increaseAmount);
    /// Sets the amount to the maximum; only below the maximum.
    void MaximumIncrease();
    /// Subtracts `count` (the result is clamped); only above the minimum.
    void Decrease(std::int32_t count);
    /// Sets the amount to the minimum.
    void ResetValue();

    /// After an edit of the values: writes the amount again, clamping it to the edited bounds.
    void OnValidate();

protected:
    void OnEnable() override;

private:
    std::int32_t Clamp(std::int64_t v) const;
    void WriteData(BinaryWriter& bw) const;
    void ReadData(BinaryReader& reader);

    std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
    std::int32_t minimum = 0;
    std::int32_t amount = 0;
};
}  // namespace MorvGames::SaveSystem
