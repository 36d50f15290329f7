#pragma once

/// The social service. Initialising it is asynchronous: the completion callback comes on the
/// main thread in a later frame (in the frame's module step, even while the time scale is 0).
/// Its visibility callback tells whether the game can be seen: false when the window is hidden
/// or minimised (AppEvents; headless runs script them with `hide T` / `show T`) or a screen of
/// the service's own is open over it, true once neither holds.
///
/// The callbacks are plain functions, never bound to an object: the service keeps them for
/// the whole run, past the scene and the component that registered them, so they can never
/// reach a destroyed component. A later Init replaces them.
class SocialSdk {
public:
    using InitCallback = void (*)();
    using VisibilityCallback = void (*)(bool isGameShown);

    /// Whether an initialisation has completed successfully in this run.
    static bool IsInitialized() { return initialized_; }
    /// Starts initialising (again); `onInitComplete` is called once, in a later frame, after
    /// which IsInitialized() tells whether it worked. Either callback may be null.
    static void Init(InitCallback onInitComplete, VisibilityCallback onVisibilityChanged);
    /// Reports that the app has come to the front (one per call; logged).
    static void ActivateApp();
    /// A screen of the service's own (a sign-in, a share sheet) opens over the game or closes;
    /// the visibility callback hears of it (nothing is called before Init).
    static void ShowOwnScreen(bool open);

    /// App activations reported in this run.
    static int activationCount() { return activations_; }
    /// Makes initialisations fail (offline runs and tests); off by default.
    static void SetInitFails(bool fails) { initFails_ = fails; }
    /// Forgets the run: not initialised, no callbacks, no pending completion, no activations.
    static void Reset();

private:
    friend class SocialSdkModule;
    static void DeliverPending();
    static void ReportVisibility();
    static inline bool initialized_ = false;
    static inline bool initFails_ = false;
    static inline bool pending_ = false;
    static inline long pendingSince_ = 0;  // frame of the Init call
    static inline int activations_ = 0;
    static inline bool ownScreenOpen_ = false;
    static inline int windowHandler_ = 0;  // AppEvents handler id, 0 = none
    static inline InitCallback onInit_ = nullptr;
    static inline VisibilityCallback onVisibility_ = nullptr;
};
