#include "platform/social/SocialSdk.h"

#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/loop/AppEvents.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace {
// A throwing callback is logged here and goes no further, so it cannot unwind into the frame step
// or the event dispatch.
template <class F>
void Guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("social: ") + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("social: ") + what + " failed with an unknown error");
    }
}
}  // namespace

/// Delivers the init completion in the frame after the request and forgets the run on reset.
class SocialSdkModule final : public EngineModule {
public:
    SocialSdkModule() { Engine::AddModule(*this); }
    void LateFrame(float) override { SocialSdk::DeliverPending(); }
    void Reset() override { SocialSdk::Reset(); }
};
namespace {
SocialSdkModule g_module;
}

void SocialSdk::Init(InitCallback onInitComplete, VisibilityCallback onVisibilityChanged) {
    onInit_ = onInitComplete;
    onVisibility_ = onVisibilityChanged;
    pending_ = true;
    pendingSince_ = Time::frameCount();
    // Registered again on every Init, so a handler list that was cleared (tests) is rejoined.
    if (windowHandler_) AppEvents::Remove(windowHandler_);
    windowHandler_ = AppEvents::Add([](AppEvent event) {
        if (event == AppEvent::Hidden || event == AppEvent::Minimized || event == AppEvent::Shown ||
            event == AppEvent::Restored)
            ReportVisibility();
    });
}

// The game is seen while its window is and no screen of the service covers it: a window shown
// again under the service's screen reports nothing new, and neither does the screen closing
// over a minimised window.
void SocialSdk::ReportVisibility() {
    if (VisibilityCallback callback = onVisibility_) {
        const bool shown = AppEvents::visible() && !ownScreenOpen_;
        Guarded("visibility callback", [&] { callback(shown); });
    }
}

void SocialSdk::DeliverPending() {
    if (!pending_ || Time::frameCount() <= pendingSince_) return;
    // Cleared before the callback runs, so a callback that calls Init again leaves its new request
    // pending for a later frame.
    pending_ = false;
    initialized_ = !initFails_;
    if (InitCallback callback = onInit_) Guarded("init callback", [&] { callback(); });
}

void SocialSdk::ActivateApp() {
    ++activations_;
    Log::Info("social: app activation reported");
}

void SocialSdk::ShowOwnScreen(bool open) {
    Log::Info(std::string("social: own screen ") + (open ? "opens" : "closes"));
    ownScreenOpen_ = open;
    ReportVisibility();
}

void SocialSdk::Reset() {
    if (windowHandler_) AppEvents::Remove(windowHandler_);
    windowHandler_ = 0;
    initialized_ = false;
    initFails_ = false;
    pending_ = false;
    pendingSince_ = 0;
    activations_ = 0;
    ownScreenOpen_ = false;
    onInit_ = nullptr;
    onVisibility_ = nullptr;
}
