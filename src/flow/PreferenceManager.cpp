/*
 * Reads and writes the current level number in PlayerPrefs, refusing with MissingReferenceError
 * unless Awake has recorded the present engine run as the one that published the manager.
 */
#include "flow/PreferenceManager.h"

#include "platform/files/PlayerPrefs.h"
#include "platform/loop/Engine.h"

BALLCHAIN_COMPONENT(PreferenceManager);

void PreferenceManager::Awake() {
    if (!instance) {
        instance = this;
        publishedInRun_ = Engine::runNumber();
    }
}

bool PreferenceManager::IsPublished() { return publishedInRun_ == Engine::runNumber(); }

void PreferenceManager::RequirePublished() {
    if (!IsPublished()) throw MissingReferenceError("no PreferenceManager has been published");
}

int PreferenceManager::CurrentLevel() {
    RequirePublished();
    // Level 1 when no value is stored yet.
    return PlayerPrefs::GetInt(kLevelKey, 1);
}

void PreferenceManager::SetCurrentLevel(int targetValue) {
    RequirePublished();
    PlayerPrefs::SetInt(kLevelKey, targetValue);
}
