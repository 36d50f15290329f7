#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

namespace MorvGames::SaveSystem {
class Resource;
}

namespace SO {

/// Adds 5 to a saveable resource on every press of mouse button 0 (clamped, announced, saved).
class LevelIncreaser final : public Component {
public:
    static void Reflect(Fields<LevelIncreaser>& f);

protected:
    void Update() override;

private:
    Ref<MorvGames::SaveSystem::Resource> lp;
};

}  // namespace SO
