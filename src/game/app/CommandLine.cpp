/*
 * Turns the program's arguments into a CommandLine and holds the text for --help. ParseCommandLine
 * walks the arguments once from left to right; a repeated option replaces its earlier value. The
 * first bad argument fills `error` and ends the walk, so a caller must look at `error` before
 * using the rest. Rules that tie options together wait until the walk is over, which lets options
 * come in any order. File and folder names are stored without looking whether they exist.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace {
// The shortest frame a run bounded by time alone may step: 10 s of the run clock are then 100 000
// frames. A shorter one needs --frames, or the run steps on for days.
constexpr double kShortestTimedFrame = 1e-4;

// Reads the whole text as one number, or returns false; empty text fails too. Integers go through
// from_chars, which takes no leading space or plus sign, allows a minus only for signed types and
// fails on overflow. `out` may have been written even when the result is false, so callers must
// not use it then.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            std::size_t used = 0;
            out = static_cast<T>(std::stod(text, &used));
            // stod stops quietly at the first character it cannot use: 1.5s gives 1.5 with 3 of 4
            // characters used, and the comparison refuses it. stod also accepts inf and nan, which
            // isfinite turns away.
            return used == text.size() && std::isfinite(static_cast<double>(out));
        } catch (...) {
            return false;
        }
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}
}  // namespace

// Nothing ties this text to ParseCommandLine: a new option, or a changed limit or default, has to
// be entered here by hand as well.
std::string UsageText() {
    return R"(usage: ballchain [options]

Plays the game in a window, or without one with --headless.

  --headless            run the game loop without a window
  --validate            check every scene, template and data asset of the build list and
                        report every problem (exit 1 if any)
  --level N             store level number N (>= 1) before starting
  --data-dir DIR        folder for the player's data (default: $BALLCHAIN_DATA_DIR,
                        else $XDG_DATA_HOME/ballchain, else ~/.local/share/ballchain)
  --assets DIR          asset folder (default: $BALLCHAIN_ASSETS, else the assets/ folder
                        beside or above the program, or share/ballchain/assets of its prefix)
  --seed N              seed of the random generator, for reproducible runs
  --dt SECONDS          headless frame time (default 0.016667; under 0.0001 only with --frames)
  --frames N            stop after N frames (desktop with --screenshot: capture frame N)
  --seconds T           headless: stop after T seconds of the run clock (default 10 when
                        neither --frames nor --seconds is given)
  --demo [NAME]         play the demonstration scene NAME of the template (with its own build
                        list, whose next-scene buttons go round); without NAME, list them
  --input FILE          scripted input (headless, and desktop screenshot runs), one command
                        per line:
                          hold T0 T1 [X Y]   press at T0, release at T1
                          down T [X Y] / up T [X Y] / tap T [X Y] / move T X Y
                          rtap T [X Y]       tap with the secondary button
                          key T NAME         press and release a key (E, SPACE, ...)
                          touch T0 T1 ID [X Y]
                          hide T / show T    the window is hidden / shown again
                        times in seconds of the run clock, pixels from the bottom-left;
                        or a session written by --record, replayed frame by frame
                        (a file of at most 64 MiB)
  --record FILE         write every input of the run and every frame's time to FILE, with
                        the seed and level; replay it with --headless --input FILE
  --autoplay POLICY     play through the input as a player would: hold (always hold),
                        release (never hold), smart (looks ahead along the track: lets go
                        before obstacles, roots, sharp bends and the end zone, holds on the
                        straights), noisy:P (smart, but each half second the wrong choice
                        with probability P, 0..1, drawn from --seed); every policy does what
                        the hint zones ask and taps the panel button when a level ends
  --autoplay-levels N   with --autoplay, stop once N levels have ended (0: play on; default
                        1 headless without --frames or --seconds, 0 in the window)
  --autoplay-result FILE
                        with --autoplay, write how each level went as JSON at the end
  --balance N|A-B       play each level N times headless with noisy autoplayers on seeds
                        1..N (or on seeds A..B, to judge on seeds not used for tuning),
                        as many games at once as there are cores, and write
                        balance.md (per level: win rate, median duration, balls lost per
                        piece kind, end score quartiles) and balance.svg (a chart of win
                        rate and duration per level)
  --levels A-B          with --balance, only levels A to B (or one level: --levels A)
  --out DIR             with --balance, the folder for the report (default: this folder)
  --jobs J              with --balance, J games at once instead of one per core
  --watch               window: reload the level when its scene file, or a template or data
                        asset it uses, changes; a file that no longer validates leaves the
                        level running and shows the problems on the screen and in the log
  --trace FILE          write one JSON object per line for every scene load and event raise,
                        and once per second of game time a state line with a hash of every
                        body's pose and velocities and the chain's ball count
  --screenshot FILE     desktop: write a PNG of the last frame (see --frames) and exit
  --snapshot FILE       headless: at the end, write the active scene's objects (path, active,
                        position, scale, colour, text) as JSON
  --size WxH            window / screen size in pixels (default 540x960)
  --msaa N              window: N samples per pixel for smooth edges (0, 2, 4 or 8); by
                        default 4 on a graphics processor, 0 on a software renderer, and 4 for
                        --screenshot
  --resolution-scale S  window: draw the 3D scene at S of the screen's resolution (0.5 to
                        1), the interface at full resolution; by default the frame times
                        choose it, and --screenshot draws at 1
  --debug-draw          draw debug lines and spheres
  --mute                start muted: the window opens no audio device until the in-game
                        sound button turns sound on (headless runs never open one)
  --audio-wav FILE      render the game's sound in step with the run (window or headless)
                        and write it to FILE as a 16-bit mono WAV at the end, instead of
                        playing it on a device
  --fps                 show the frame rate and the physics-step rate in every scene
  --quiet               echo only errors to stderr
  --help                show this text
)";
}

// On a bad argument, returns early with `error` set and the options read so far still filled in.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    AppOptions& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option after `value` has moved i on, so the messages of both lambdas
        // name the option and not its value.
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like: in --level --mute the value is --mute,
        // which then fails as a number. Only the end of the arguments counts as a missing value.
        // Moving i keeps the loop from reading the value as an option. --demo does without this
        // helper because its name is optional.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Sets `error` and returns a copy of `result`, so that a branch can report and leave in
        // one return statement.
        auto bad = [&](const std::string& v, const char* what) {
            result.error = arg + ": '" + v + "' is not " + what;
            return result;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Reading goes on, so a result can hold both help and the error of a later argument.
            result.help = true;
        } else if (arg == "--headless") {
            result.headless = true;
        } else if (arg == "--validate") {
            result.validate = true;
        } else if (arg == "--debug-draw") {
            o.debugDraw = true;
        } else if (arg == "--fps") {
            o.fps = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--audio-wav") {
            if (!value(v)) return result;
            o.audioWav = v;
        } else if (arg == "--watch") {
            o.watch = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--level") {
            if (!value(v)) return result;
            int level;
            // A failed parse can leave `level` unset, so the range test must stay behind the ||,
            // here and in the branches like it.
            if (!ParseNumber(v, level) || level < 1) return bad(v, "a level number (1 or more)");
            o.level = level;
        } else if (arg == "--seed") {
            if (!value(v)) return result;
            // Being unsigned makes ParseNumber refuse -1 instead of wrapping it round to a huge
            // seed.
            std::uint64_t seed;
            if (!ParseNumber(v, seed)) return bad(v, "a non-negative integer");
            o.seed = seed;
        } else if (arg == "--dt") {
            if (!value(v)) return result;
            double dt;
            // Only the fixed limits are tested here. The stricter lower limit depends on --frames,
            // which may still follow, so it waits until after the loop.
            if (!ParseNumber(v, dt) || dt <= 0 || dt > 1) return bad(v, "a frame time in seconds (0 < dt <= 1)");
            o.frameTime = dt;
        } else if (arg == "--frames") {
            if (!value(v)) return result;
            long frames;
            if (!ParseNumber(v, frames) || frames < 0) return bad(v, "a frame count");
            o.frameLimit = frames;
        } else if (arg == "--seconds") {
            if (!value(v)) return result;
            double seconds;
            if (!ParseNumber(v, seconds) || seconds < 0) return bad(v, "a number of seconds");
            o.timeLimit = seconds;
        } else if (arg == "--size") {
            if (!value(v)) return result;
            const auto x = v.find('x');
            int w = 0, h = 0;
            // Splits at the first x: 540x960 gives 540 and 960. In 540x960x2 the second part is
            // 960x2, which ParseNumber refuses.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 1 || h < 1 || w > 16384 || h > 16384)
                return bad(v, "a size WxH");
            o.width = w;
            o.height = h;
        } else if (arg == "--data-dir") {
            if (!value(v)) return result;
            if (v.empty()) return bad(v, "a folder (an empty name would mean the default one)");
            o.dataDir = v;
        } else if (arg == "--assets") {
            if (!value(v)) return result;
            o.assetDir = v;
        } else if (arg == "--input") {
            if (!value(v)) return result;
            o.inputScript = v;
        } else if (arg == "--record") {
            if (!value(v)) return result;
            o.recordFile = v;
        } else if (arg == "--trace") {
            if (!value(v)) return result;
            o.traceFile = v;
        } else if (arg == "--demo") {
            // The name is optional: a following option or the end leaves it empty (list them).
            result.demo = (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) ? args[++i] : std::string();
        } else if (arg == "--autoplay") {
            if (!value(v)) return result;
            std::string why;
            result.autoplay = AutoplayPolicy::Parse(v, why);
            if (!result.autoplay) {
                // Parse gives its own reason in `why`, so the message is built here and not by
                // `bad`.
                result.error = "--autoplay: " + why;
                return result;
            }
        } else if (arg == "--autoplay-levels") {
            if (!value(v)) return result;
            int levels;
            if (!ParseNumber(v, levels) || levels < 0) return bad(v, "a number of levels (0 or more)");
            result.autoplayLevels = levels;
        } else if (arg == "--autoplay-result") {
            if (!value(v)) return result;
            result.autoplayResult = v;
        } else if (arg == "--balance") {
            if (!value(v)) return result;
            // A dash makes the text a seed range. So -5 is a range with an empty first end and
            // fails, and is not read as a negative number.
            const auto dash = v.find('-');
            int first = 1, last = 0;
            const bool ok = dash == std::string::npos
                                ? ParseNumber(v, last)
                                : ParseNumber(v.substr(0, dash), first) && ParseNumber(v.substr(dash + 1), last);
            // For a plain number `first` stays 1, so `last < first` also refuses 0 games.
            if (!ok || first < 1 || last < first)
                return bad(v, "a number of games per level (1 or more) or a seed range A-B (1 <= A <= B)");
            // Both ends count: 101-150 is 150 - 101 + 1 = 50 games starting at seed 101, and a
            // plain 20 is 20 games starting at seed 1.
            result.balance = last - first + 1;
            result.balanceFirstSeed = first;
        } else if (arg == "--levels") {
            if (!value(v)) return result;
            const auto dash = v.find('-');
            int a = 0, b = 0;
            // A single number is a range of one level: for 7 the comma expression sets b to 7 and
            // yields true, while 3-5 fills a and b separately.
            const bool ok = dash == std::string::npos
                                ? ParseNumber(v, a) && (b = a, true)
                                : ParseNumber(v.substr(0, dash), a) && ParseNumber(v.substr(dash + 1), b);
            // The highest level is not known here; RunBalance compares the range with the build
            // list.
            if (!ok || a < 1 || b < a) return bad(v, "a level range A-B (1 <= A <= B)");
            result.levels = std::pair{a, b};
        } else if (arg == "--out") {
            if (!value(v)) return result;
            result.out = v;
        } else if (arg == "--jobs") {
            if (!value(v)) return result;
            int jobs;
            // BalanceRequest uses 0 for one game per core, but a typed 0 is refused: that choice
            // is made by leaving the option out.
            if (!ParseNumber(v, jobs) || jobs < 1) return bad(v, "a number of games at once (1 or more)");
            result.jobs = jobs;
        } else if (arg == "--snapshot") {
            if (!value(v)) return result;
            o.snapshot = v;
        } else if (arg == "--msaa") {
            if (!value(v)) return result;
            int samples;
            if (!ParseNumber(v, samples) || (samples != 0 && samples != 2 && samples != 4 && samples != 8))
                return bad(v, "a multisample count (0, 2, 4 or 8)");
            o.msaa = samples;
        } else if (arg == "--resolution-scale") {
            if (!value(v)) return result;
            float scale;
            // Both ends are allowed, and 0.5 and 1 are exact as floats, so typing either limit
            // passes.
            if (!ParseNumber(v, scale) || !(scale >= 0.5f && scale <= 1.0f))
                return bad(v, "a resolution scale (a share of the screen's, 0.5 to 1)");
            o.resolutionScale = scale;
        } else if (arg == "--screenshot") {
            if (!value(v)) return result;
            o.screenshot = v;
        } else {
            // There are no positional arguments, so a stray word ends here too, such as a second
            // value after an option that takes one.
            result.error = "unknown option '" + arg + "' (see --help)";
            return result;
        }
    }
    // These rules need the whole command line: --autoplay-levels 2 may stand before --autoplay
    // smart. The chain stops at the first broken rule, so one message is reported even when
    // several apply.
    if ((result.autoplayLevels || result.autoplayResult) && !result.autoplay)
        result.error = "--autoplay-levels and --autoplay-result need --autoplay";
    else if (o.watch && result.headless)
        result.error = "--watch reloads levels in the window; it does not go with --headless";
    else if ((result.levels || result.out || result.jobs) && !result.balance)
        result.error = "--levels, --out and --jobs need --balance";
    else if (o.frameTime < kShortestTimedFrame && !o.frameLimit) {
        // Works out the frame count for the message, using 10 s when --seconds is absent. With
        // --dt 0.00005 that is 10 / 0.00005 = 200000, printed with three significant digits as
        // 2e+05. A frame time of exactly 0.0001 does not get here.
        std::ostringstream frames;
        frames << std::setprecision(3) << o.timeLimit.value_or(10.0) / o.frameTime;
        result.error =
            "--dt: a frame shorter than 0.0001 s needs --frames N (the run would step " + frames.str() + " frames)";
    }
    return result;
}
