#pragma once
#include <cstdint>

#include "persistence/Resource.h"
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"

/// Shows the value of a counter data asset as a level label ("Current level: 15") on the text
/// label of its own object: filled before the first frame, then at every change of the counter
/// while the view is enabled.
class LevelTextViewer final : public Component {
public:
    static void Reflect(Fields<LevelTextViewer>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    /// Handler on the counter's OnValueChanged; shows the counter's own current amount.
    void SetText(std::int32_t amount);

    Ref<MorvGames::SaveSystem::Resource> levelProgression;
    Ref<TextLabel> levelText;
};
