#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class InputDriver;

/// What a run asks of the engine, from the program's command line (or the page's query);
/// shared by the headless, the desktop and the browser app.
struct AppOptions {
    double frameTime = 1.0 / 60.0;           // --dt: seconds per headless frame
    std::optional<long> frameLimit;          // --frames N
    std::optional<double> timeLimit;         // --seconds T (game time... of the run clock)
    std::optional<std::uint64_t> seed;       // --seed
    std::optional<std::string> dataDir;      // --data-dir
    std::optional<std::string> assetDir;     // --assets
    std::optional<int> level;                // --level N: stored as the level number before start
    std::optional<std::string> inputScript;  // --input FILE
    std::optional<std::string> traceFile;    // --trace FILE
    std::optional<std::string> recordFile;   // --record FILE
    std::optional<std::string> screenshot;   // --screenshot FILE (desktop: PNG of the last frame)
    std::optional<int> msaa;                 // --msaa N: samples per pixel (0, 2, 4, 8)
    std::optional<float> resolutionScale;    // --resolution-scale S: the 3D scene's share (0.5..1)
    bool debugDraw = false;                  // --debug-draw
    bool mute = false;                       // --mute: no audio device
    std::optional<std::string> audioWav;     // --audio-wav FILE: the mix rendered to a WAV
    bool fps = false;                        // --fps: frame and physics-step rates in every scene
    bool quiet = false;                      // --quiet: only errors echo to stderr
    bool watch = false;                      // --watch: reload the level when its files change
    int width = 540, height = 960;           // --size WxH
    std::optional<std::string> snapshot;     // --snapshot FILE: the active scene's state at the end
    std::string buildList = "build.json";    // the build list the run plays (the demos have their own)
    int startScene = 0;                      // build index of the first scene
    /// --autoplay: plays the run through the input, as a player would (none: nobody does).
    std::shared_ptr<InputDriver> inputDriver;
};
