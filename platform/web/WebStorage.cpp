// The page's storage layer (web/pre.js) reads the data folder in again when this tab becomes
// the one that writes it; the game's preferences and saves then come from those files.
#include <emscripten.h>

#include "platform/Log.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/scenes/AssetDatabase.h"

extern "C" EMSCRIPTEN_KEEPALIVE void ballchain_storage_reloaded() {
    PlayerPrefs::Reload();
    AssetDatabase::StoredDataReloaded();
    Log::Info("storage: this tab saves the progress now; preferences and saves read again");
}
