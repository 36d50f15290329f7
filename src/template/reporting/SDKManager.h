#pragma once
#include <string>

#include "platform/objects/Component.h"

/// Connects the game to the analytics and social services. In the logo scene it starts both;
/// in a level scene it reports the level's start (on OnSceneStart) and its end (on OnSceneEnd:
/// complete or fail, by GameManager's win flag), each named "Level_" and the stored level
/// number in at least three digits. The social service's callbacks are static functions (they
/// use no state of a component), so the visibility pause keeps working in every scene after
/// the logo scene's manager is gone.
class SDKManager final : public Component {
public:
    static inline Ref<SDKManager> instance;

    /// Outcomes of the platform's tracking-authorisation prompt; each initialises analytics once.
    void TrackingConsentNotDetermined();
    void TrackingConsentRestricted();
    void TrackingConsentDenied();
    void TrackingConsentAuthorized();

    /// "Level_" followed by `level` formatted as {0:D3}: 7 -> "Level_007", 1000 -> "Level_1000",
    /// -5 -> "Level_-005".
    static std::string ProgressionName(int level);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override { SetEvents(false); }

private:
    void SetEvents(bool enable);
    void SceneStartSDKManager();
    void SceneEndSDKManager();
    void WinSDKManager();
    void FailSDKManager();
    static void InitCallback();
    static void OnHideGame(bool isGameShown);
    void InitializeAnalyticsSDK();
    void TestFunction(const std::string& text);
};
