#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include "platform/Log.h"
#include "platform/app/GameStartup.h"
#include "platform/files/WriterLock.h"

namespace {
// The page's codes: 0 this tab writes, 1 another tab does, 2 nothing to lock (no Web Locks, or
// no storage: the progress lasts as long as the page).
WriterLock::State StateOf(int code) {
    switch (code) {
        case 0:
            return WriterLock::State::Writer;
        case 1:
            return WriterLock::State::Reader;
        default:
            return WriterLock::State::Unsupported;
    }
}

void SayNotKept() {
    Log::Warning(
        "the game is open in another tab, which keeps the progress: this tab plays on with what is "
        "stored, and its progress is not kept");
}

EM_JS(int, ballchain_storage_state, (), {
    const storage = Module.ballchainStorage;
    if (!storage || !storage.state) return 2;
    storage.attached = true;
    return storage.state();
});
}  // namespace

/// Called by the page when this tab's part changes: `code` as above; `tell` shows the notice
/// (a visible tab that another one keeps from writing).
extern "C" EMSCRIPTEN_KEEPALIVE void ballchain_storage_decided(int code, int tell) {
    WriterLock::Decide(StateOf(code));
    if (!tell || WriterLock::IsWriter()) return;
    SayNotKept();
    ShowProgressNotKept();
}

// A reader sees the notice once the game has started (LaunchGame shows it).
void WebStorage::Attach() {
    WriterLock::Decide(StateOf(ballchain_storage_state()));
    if (!WriterLock::IsWriter()) SayNotKept();
}
