#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

namespace MorvGames::SaveSystem {
/// The line on screen that tells a player this copy of the game keeps no progress (another
/// copy writes the data folder). Shown from the start of such a run in every scene; it goes
/// away once this copy takes over the folder and saves again.
class ProgressNotKeptNotice final : public Component {
public:
    static void Reflect(Fields<ProgressNotKeptNotice>& f);

protected:
    void Update() override;
};
}  // namespace MorvGames::SaveSystem
