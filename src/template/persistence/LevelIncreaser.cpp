/*
 * Polls the mouse each frame and forwards a press to the resource.
 */
#include "persistence/LevelIncreaser.h"

#include "persistence/Resource.h"
#include "platform/input/Input.h"

namespace SO {
BALLCHAIN_COMPONENT(LevelIncreaser);

void LevelIncreaser::Reflect(Fields<LevelIncreaser>& f) { f.Field("lp", &LevelIncreaser::lp).Required(); }

void LevelIncreaser::Update() {
    // At the maximum Increase does nothing, so such a press neither raises nor saves.
    if (Input::GetMouseButtonDown(0)) lp->Increase(5);
}

}  // namespace SO
