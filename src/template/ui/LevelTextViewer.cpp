/*
 * Keeps a text label in step with a counter: enabling subscribes to the counter's changes, and
 * Start finds the label and fills it for the first time.
 */
#include "ui/LevelTextViewer.h"

#include <string>

#include "platform/objects/GameObject.h"

BALLCHAIN_COMPONENT(LevelTextViewer);

void LevelTextViewer::Reflect(Fields<LevelTextViewer>& f) {
    f.Field("levelProgression", &LevelTextViewer::levelProgression);
}

void LevelTextViewer::OnEnable() { levelProgression->OnValueChanged.Add<&LevelTextViewer::SetText>(this); }

void LevelTextViewer::OnDisable() {
    // A counter that has gone has no list left to leave.
    if (levelProgression) levelProgression->OnValueChanged.Remove<&LevelTextViewer::SetText>(this);
}

void LevelTextViewer::Start() {
    levelText = GetComponent<TextLabel>();
    SetText(levelProgression->Amount());
}

void LevelTextViewer::SetText(std::int32_t /*amount*/) {
    // Reads the counter rather than the passed amount, so Start and the event handler share one
    // path.
    levelText->setText("Current level: " + std::to_string(levelProgression->Amount()));
}
