/*
 * Passes level progress to analytics and brings up the social SDK. Awake subscribes to the scene
 * events and starts or activates the social SDK, Start brings up analytics in the logo scene, and
 * the event handlers send their progression events through the shared Report helper. The outcome
 * comes from GameManager and the level number from PreferenceManager, so both must exist when a
 * scene ends.
 */
#include "reporting/SDKManager.h"

#include <cstdio>

#include "flow/EventManager.h"
#include "flow/GameManager.h"
#include "flow/PreferenceManager.h"
#include "flow/SceneSystem.h"
#include "platform/Log.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/loop/Application.h"
#include "platform/loop/Pause.h"
#include "platform/scenes/Reflection.h"
#include "platform/social/SocialSdk.h"

BALLCHAIN_COMPONENT(SDKManager);

namespace {
// The level is read at the moment of the event, so a Start and its later Complete or Fail carry
// the same name only if the stored number is unchanged between them.
void Report(ProgressionStatus status, const char* what) {
    const std::string name = SDKManager::ProgressionName(PreferenceManager::instance->CurrentLevel());
    AnalyticsSdk::AddProgressionEvent(status, name);
    Log::Info(std::string("Event Debug Level ") + what + " " + name);
}
}  // namespace

std::string SDKManager::ProgressionName(int level) {
    // {0:D3} pads the digits, not the sign: -5 gives -005.
    const long long value = level;
    // Widening to long long first lets even the lowest int be negated: -2147483648 gives
    // "Level_-2147483648". An int has at most ten digits, well within the buffer.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%03lld", value < 0 ? -value : value);
    return std::string("Level_") + (value < 0 ? "-" : "") + digits;
}

void SDKManager::Awake() {
    // The first live manager keeps the static reference; later ones still subscribe and report.
    if (!instance) instance = this;
    SetEvents(true);
    if (SocialSdk::IsInitialized())
        SocialSdk::ActivateApp();
    else
        SocialSdk::Init(&SDKManager::InitCallback, &SDKManager::OnHideGame);
}

void SDKManager::Start() {
    if (SceneSystem::instance->sceneType == SceneTypes::Logo) InitializeAnalyticsSDK();
}

void SDKManager::SetEvents(bool enable) {
    if (enable) {
        EventManager::OnSceneStart.Add<&SDKManager::SceneStartSDKManager>(this);
        EventManager::OnSceneEnd.Add<&SDKManager::SceneEndSDKManager>(this);
    } else {
        // Removal must name the same method and object pairs as the addition, so a handler added
        // above needs its line here too.
        EventManager::OnSceneStart.Remove<&SDKManager::SceneStartSDKManager>(this);
        EventManager::OnSceneEnd.Remove<&SDKManager::SceneEndSDKManager>(this);
    }
}

void SDKManager::SceneStartSDKManager() { Report(ProgressionStatus::Start, "Start"); }

void SDKManager::SceneEndSDKManager() {
    // didWin must hold its final value before OnSceneEnd fires.
    if (GameManager::instance->didWin)
        WinSDKManager();
    else
        FailSDKManager();
}

void SDKManager::WinSDKManager() { Report(ProgressionStatus::Complete, "Win"); }
void SDKManager::FailSDKManager() { Report(ProgressionStatus::Fail, "Fail"); }

void SDKManager::InitCallback() {
    if (SocialSdk::IsInitialized())
        SocialSdk::ActivateApp();
    else
        Log::Info("Failed to Initialize the social SDK");
}

// The service's screens pause the game through a reason of their own rather than the time scale:
// a show would otherwise set the time scale back to 1 and run a game that a hint zone holds
// frozen, or that another reason (a minimised window, the open menu) still pauses.
void SDKManager::OnHideGame(bool isGameShown) { Pause::Set(PauseReason::ServiceScreen, !isGameShown); }

void SDKManager::InitializeAnalyticsSDK() {
    AnalyticsSdk::SetBuildForAllPlatforms("1.6");
    AnalyticsSdk::Initialize();
    Log::Info("Analytics SDK initialized");
    if (Application::platform() != RuntimePlatform::IPhonePlayer) AnalyticsSdk::Initialize();
}

void SDKManager::TrackingConsentNotDetermined() { AnalyticsSdk::Initialize(); }
void SDKManager::TrackingConsentRestricted() { AnalyticsSdk::Initialize(); }
void SDKManager::TrackingConsentDenied() { AnalyticsSdk::Initialize(); }
void SDKManager::TrackingConsentAuthorized() { AnalyticsSdk::Initialize(); }

void SDKManager::TestFunction(const std::string& text) { Log::Info(text); }
