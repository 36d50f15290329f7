/*
 * Registers the component; a disabled overlay leaves its subtree in the ordinary order.
 */
#include "platform/ui/OverlayLayer.h"

#include "platform/objects/GameObject.h"

BALLCHAIN_COMPONENT(OverlayLayer);

bool OverlayLayer::Lifts(const GameObject& object) {
    const OverlayLayer* overlay = object.GetComponent<OverlayLayer>();
    return overlay && overlay->enabled();
}
