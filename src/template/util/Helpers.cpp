#include "util/Helpers.h"

#include "platform/objects/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectUtility.h"
#include "platform/ui/UIRect.h"

namespace MorvGames::Utils {

glm::vec2 Helpers::GetWorldPositionOfCanvasElement(const UIRect& element) {
    glm::vec3 world(0.0f);
    // The success flag is not needed: a failed conversion leaves the point at zero.
    RectUtility::ScreenPointToWorldPointInRectangle(element, glm::vec2(element.transform().position()), Camera::main(),
                                                    world);
    return glm::vec2(world);
}

}  // namespace MorvGames::Utils
