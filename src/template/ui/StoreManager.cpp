/*
 * Hands its own transform to EventManager's reset on every update.
 */
#include "ui/StoreManager.h"

#include "flow/EventManager.h"
#include "platform/scenes/Reflection.h"

BALLCHAIN_COMPONENT(StoreManager);

void StoreManager::Update() { EventManager::ResetTransform(transform()); }
