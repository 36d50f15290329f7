#include "flow/PreferenceManager.h"

#include "platform/PlayerPrefs.h"

BALLCHAIN_COMPONENT(PreferenceManager);

void PreferenceManager::Awake() {
    if (!instance) {
        instance = this;
        everPublished_ = true;
    }
}

void PreferenceManager::RequirePublished() {
    if (!everPublished_) throw MissingReferenceError("no PreferenceManager has been published");
}

int PreferenceManager::CurrentLevel() {
    RequirePublished();
    return PlayerPrefs::GetInt(kLevelKey, 1);
}

void PreferenceManager::SetCurrentLevel(int targetValue) {
    RequirePublished();
    PlayerPrefs::SetInt(kLevelKey, targetValue);
}
