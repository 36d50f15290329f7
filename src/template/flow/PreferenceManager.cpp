#include "flow/PreferenceManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/app/GameStartup.h"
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

// Levels count from 1. A smaller stored number (an older build, a hand edit, a damaged store)
// would make the flow pick the logo or loading scene as a level and load it for ever.
int PreferenceManager::CurrentLevel() {
    RequirePublished();
    const int stored = PlayerPrefs::GetInt(kLevelKey, 1);
    if (stored >= 1) return stored;
    static std::optional<int> reported;
    if (reported != stored) {
        reported = stored;
        Log::Warning("the preference store holds " + std::string(kLevelKey) + " " + std::to_string(stored) +
                     ", below the first level; playing level 1");
    }
    return 1;
}

void PreferenceManager::SetCurrentLevel(int targetValue) {
    RequirePublished();
    PlayerPrefs::SetInt(kLevelKey, targetValue);
}

void PreferenceManager::ConnectStartUp() {
    SetStartLevelStore({[] { return std::max(1, PlayerPrefs::GetInt(kLevelKey, 1)); },
                        [](int level) { PlayerPrefs::SetInt(kLevelKey, level); }});
}
