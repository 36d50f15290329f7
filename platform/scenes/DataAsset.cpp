/*
 * Marks the asset enabled before running its hook, so neither failure nor re-entry runs it again.
 */
#include "platform/scenes/DataAsset.h"

#include "platform/Log.h"

void DataAsset::Enable() {
    if (enabled_) return;
    enabled_ = true;
    try {
        OnEnable();
    } catch (const std::exception& e) {
        Log::Error("OnEnable of data asset '" + name() + "' failed: " + e.what());
    }
}
