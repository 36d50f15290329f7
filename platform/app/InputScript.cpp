/*
 * Turns the text of an input script into a list of steps and plays them into the engine as if they
 * came from the window. Load reads the file and hands its text to Parse, which fills the steps and
 * the optional seed, level and size; playback then walks the list with one cursor, next_, which
 * moves forward until the next Parse. A script without frame lines is sorted by time and played
 * with FeedUntil; one with frame lines keeps file order and is played with FeedFrame. Both end in
 * Feed, which passes a step to InputFeed or, for hide and show, to AppEvents.
 */
#include "platform/app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/files/FileReader.h"
#include "platform/files/Files.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"

namespace {
// Takes names in any case: "e" becomes 'E', and the character's own code is used as the key code,
// so letter and digit keys must have their upper-case ASCII values in KeyCode. On an unknown name
// `key` is left as it was.
bool ParseKey(const std::string& word, KeyCode& key) {
    std::string upper = word;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper == "SPACE")
        key = KeyCode::Space;
    else if (upper == "ESCAPE")
        key = KeyCode::Escape;
    else if (upper == "RETURN")
        key = KeyCode::Return;
    else if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0])))
        key = static_cast<KeyCode>(upper[0]);
    else
        return false;
    return true;
}

// The words of one line, read in turn. A number is taken only when the whole word is one, finite
// and in the range of its type: "1y", "nan" and "1e41" (for a float) are refused, not read in part.
class Words {
public:
    explicit Words(const std::string& line) {
        std::istringstream in(line);
        for (std::string word; in >> word;) words_.push_back(std::move(word));
    }
    bool AtEnd() const { return next_ >= words_.size(); }
    /// The word read or tried last ("" before the first and past the end).
    const std::string& Last() const { return last_; }

    bool Word(std::string& out) {
        last_.clear();
        if (AtEnd()) return false;
        out = last_ = words_[next_++];
        return true;
    }
    // On failure the word stays unread and `out` unchanged, but Last() already names it, so the
    // error message can quote it. With int as T, "1.5" is refused: from_chars stops at the point,
    // short of the word's end.
    template <class T>
    bool Number(T& out) {
        last_.clear();
        if (AtEnd()) return false;
        const std::string& word = words_[next_];
        last_ = word;
        T value{};
        const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (problem != std::errc() || end != word.data() + word.size()) return false;
        // from_chars reads "inf" and "nan" as valid floating-point values, so they need a test of
        // their own.
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(value)) return false;
        out = value;
        ++next_;
        return true;
    }

private:
    std::vector<std::string> words_;
    std::size_t next_ = 0;
    std::string last_;
};
}  // namespace

// The reverse of ParseKey: a name returned here is one ParseKey accepts, which keeps recorded keys
// replayable.
std::string InputScript::KeyName(KeyCode key) {
    switch (key) {
        case KeyCode::Space:
            return "SPACE";
        case KeyCode::Escape:
            return "ESCAPE";
        case KeyCode::Return:
            return "RETURN";
        default:
            break;
    }
    const int c = static_cast<int>(key);
    // The range test comes first because std::isalnum is defined only for unsigned char values and
    // EOF; codes from 128 up have no script name.
    if (c > 0 && c < 128 && std::isalnum(c)) return std::string(1, static_cast<char>(std::toupper(c)));
    return {};
}

// Resets everything first, so one object can parse several scripts in turn. On failure the steps
// and settings read before the bad line stay in place; play the script only after true.
bool InputScript::Parse(const std::string& text, std::string& error) {
    steps_.clear();
    next_ = 0;
    frames_ = 0;
    seed.reset();
    level.reset();
    width.reset();
    height.reset();
    std::istringstream lines(text);
    std::string line;
    int number = 0, firstSpan = 0;
    // The default position is fixed here, from the screen size at parse time: 800 x 600 gives 400,
    // 300. A size or screen line in the script does not move it.
    const float cx = Screen::width() * 0.5f, cy = Screen::height() * 0.5f;
    while (std::getline(lines, line)) {
        ++number;
        // Comment and blank lines yield no word and are skipped below, yet they are counted, so an
        // error names the line an editor shows.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        Words words(line);
        std::string command;
        if (!words.Word(command)) continue;
        // The reason, with the word it stopped at.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            if (!words.Last().empty()) error += " (got '" + words.Last() + "')";
            return false;
        };
        float x = cx, y = cy;
        // Coordinates come as a pair or not at all: "tap 4.0 10" fails at the missing y. x and y
        // change only after both have parsed.
        auto position = [&]() -> bool {
            if (words.AtEnd()) return true;  // the screen centre
            float px, py;
            if (!words.Number(px) || !words.Number(py)) return false;
            x = px;
            y = py;
            return true;
        };

        // Settings of the run, before any time.
        if (command == "seed") {
            std::string digits;
            // The unsigned type makes from_chars refuse "-1", and a value past 64 bits comes back
            // as a range error.
            std::uint64_t v = 0;
            words.Word(digits);
            const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size())
                return fail("'seed' needs a non-negative integer");
            seed = v;
        } else if (command == "level") {
            int v;
            if (!words.Number(v) || v < 1) return fail("'level' needs a level number (1 or more)");
            level = v;
        } else if (command == "size") {
            int w, h;
            if (!words.Number(w) || !words.Number(h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                return fail("'size' needs a width and a height in pixels (1 to 16384)");
            width = w;
            height = h;
        } else if (command == "frame") {
            // A frame line has no time of its own. The 0.0 plays no part, since a script with
            // frames is not sorted and FeedFrame does not look at `at`.
            Step s{0.0, Step::Frame};
            if (!words.Number(s.dt) || s.dt < 0 || s.dt > 3600)
                return fail("'frame' needs a frame time in seconds (0 to 3600)");
            steps_.push_back(s);
            ++frames_;
        } else {
            double t0 = 0, t1 = 0;
            // The remaining commands start with a time, and this is tested before the name is
            // known: "jump" alone is reported as lacking a time, "jump 1" as unknown.
            if (!words.Number(t0) || t0 < 0) return fail("'" + command + "' needs a time in seconds (>= 0)");
            if (command == "hold") {
                if (!words.Number(t1) || t1 < t0) return fail("'hold' needs a start and an end time, end >= start");
                if (!position()) return fail("a position is two finite numbers: x y");
                steps_.push_back({t0, Step::Down, x, y});
                steps_.push_back({t1, Step::Up, x, y});
                // Remembers the first span for the check after the loop. 0 can mean none, as lines
                // count from 1.
                if (!firstSpan) firstSpan = number;
            } else if (command == "down" || command == "up" || command == "tap") {
                if (!position()) return fail("a position is two finite numbers: x y");
                if (command == "up") {
                    steps_.push_back({t0, Step::Up, x, y});
                } else {
                    steps_.push_back({t0, Step::Down, x, y});
                    if (command == "tap")
                        steps_.push_back({t0, Step::Up, x, y});  // the input queue spreads them over two frames
                }
            } else if (command == "rtap") {
                if (!position()) return fail("a position is two finite numbers: x y");
                Step down{t0, Step::Down, x, y};
                down.button = 1;
                Step up = down;
                up.kind = Step::Up;
                steps_.push_back(down);
                steps_.push_back(up);
            } else if (command == "mousedown" || command == "mouseup") {
                Step s{t0, command == "mousedown" ? Step::Down : Step::Up};
                if (!words.Number(s.button) || s.button < 0 || s.button > 2 || !words.Number(s.x) || !words.Number(s.y))
                    return fail("'" + command + "' needs a time, a button (0 to 2) and a position x y");
                steps_.push_back(s);
            } else if (command == "move") {
                if (!words.Number(x) || !words.Number(y)) return fail("'move' needs a time and a position x y");
                steps_.push_back({t0, Step::Move, x, y});
            } else if (command == "key" || command == "keydown" || command == "keyup") {
                std::string name;
                KeyCode key;
                if (!words.Word(name) || !ParseKey(name, key))
                    return fail("'" + command +
                                "' needs a time and a key name (a letter, a digit, SPACE, ESCAPE, RETURN)");
                // For key this is the press, and the release follows below with the same time;
                // keydown and keyup stop at this one step.
                Step down{t0, command == "keyup" ? Step::KeyUp : Step::KeyDown};
                down.key = key;
                steps_.push_back(down);
                if (command == "key") {
                    Step up = down;
                    up.kind = Step::KeyUp;
                    steps_.push_back(up);
                }
            } else if (command == "touch") {
                int finger;
                if (!words.Number(t1) || t1 < t0 || !words.Number(finger))
                    return fail("'touch' needs start, end and a finger id");
                if (!position()) return fail("a position is two finite numbers: x y");
                Step begin{t0, Step::TouchBegin, x, y};
                begin.finger = finger;
                Step end = begin;
                end.at = t1;
                end.kind = Step::TouchEnd;
                steps_.push_back(begin);
                steps_.push_back(end);
                if (!firstSpan) firstSpan = number;
            } else if (command == "touchdown" || command == "touchmove" || command == "touchup" ||
                       command == "touchcancel") {
                const Step::Kind kind = command == "touchdown"   ? Step::TouchBegin
                                        : command == "touchmove" ? Step::TouchMove
                                        : command == "touchup"   ? Step::TouchEnd
                                                                 : Step::TouchCancel;
                Step s{t0, kind};
                if (!words.Number(s.finger) || !words.Number(s.x) || !words.Number(s.y))
                    return fail("'" + command + "' needs a time, a finger id and a position x y");
                steps_.push_back(s);
            } else if (command == "hide" || command == "show") {
                steps_.push_back({t0, command == "hide" ? Step::Hide : Step::Show});
            } else if (command == "releaseall") {
                steps_.push_back({t0, Step::ReleaseAll});
            } else if (command == "screen") {
                Step s{t0, Step::Screen};
                if (!words.Number(s.width) || !words.Number(s.height) || !words.Number(s.dpi) || s.width < 1 ||
                    s.height < 1 || s.dpi <= 0)
                    return fail("'screen' needs a time, a width and a height in pixels and a dpi");
                steps_.push_back(s);
            } else {
                error = "line " + std::to_string(number) + ": unknown command '" + command + "'";
                return false;
            }
        }
        // A leftover word refuses the script: "tap 4.0 10 20 30" stops at 30.
        std::string extra;
        if (words.Word(extra)) {
            error = "line " + std::to_string(number) + ": unexpected '" + extra + "'";
            return false;
        }
    }
    if (frames_ > 0) {
        // Checked after the loop because a frame line may follow the span. In file order the two
        // steps of "hold 1.0 2.5" would be fed one after the other before the same frame, and the
        // end time would have no effect.
        if (firstSpan) {
            error = "line " + std::to_string(firstSpan) +
                    ": a script with frame lines takes single events (down, up, touchdown, touchup), not spans";
            return false;
        }
        return true;  // played in file order
    }
    // FeedUntil stops at the first step that is not due, so times must ascend. The sort must be
    // stable: a tap's press and release share one time, and the press has to stay first.
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    try {
        // Judged by its size before a byte is read: a script past the cap is refused whole.
        FileReader in(path);
        if (const std::uint64_t size = in.Size(); size > kMaxFileBytes) {
            error = path + ": " + std::to_string(size) + " bytes is too long for an input script (at most " +
                    std::to_string(kMaxFileBytes) + ")";
            return false;
        }
        // A file that grows while it is read is cut at the cap plus one byte, and refused.
        char chunk[65536];
        while (std::size_t got = in.Read(chunk, sizeof chunk)) {
            text.append(chunk, got);
            if (text.size() > kMaxFileBytes) {
                error = path + ": it grew past " + std::to_string(kMaxFileBytes) +
                        " bytes while it was read, too long for an input script";
                return false;
            }
        }
    } catch (const FileError& e) {
        error = e.what();
        return false;
    }
    if (!Parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::Feed(const Step& s) {
    switch (s.kind) {
        case Step::Down:
            InputFeed::PointerDown(s.button, s.x, s.y);
            break;
        case Step::Up:
            InputFeed::PointerUp(s.button, s.x, s.y);
            break;
        case Step::Move:
            InputFeed::PointerMove(s.x, s.y);
            break;
        case Step::KeyDown:
            InputFeed::KeyDown(s.key);
            break;
        case Step::KeyUp:
            InputFeed::KeyUp(s.key);
            break;
        case Step::TouchBegin:
            InputFeed::TouchBegan(s.finger, s.x, s.y);
            break;
        case Step::TouchMove:
            InputFeed::TouchMoved(s.finger, s.x, s.y);
            break;
        case Step::TouchEnd:
            InputFeed::TouchEnded(s.finger, s.x, s.y);
            break;
        case Step::TouchCancel:
            // A cancelled touch shares the call with a normal end; the last argument tells them
            // apart.
            InputFeed::TouchEnded(s.finger, s.x, s.y, true);
            break;
        case Step::ReleaseAll:
            InputFeed::ReleaseAll();
            break;
        case Step::Hide:
            // Takes effect outside the input feed: RunHeadless asks AppEvents::visible() after
            // feeding and, unless it replays frames, skips the step while the game is hidden.
            AppEvents::Raise(AppEvent::Hidden);
            break;
        case Step::Show:
            AppEvents::Raise(AppEvent::Shown);
            break;
        case Step::Screen:
            InputFeed::SetScreenSize(s.width, s.height, s.dpi);
            break;
        case Step::Frame:
            break;
    }
}

// Continues from where the last call stopped, so a step is fed once and `now` should not go back.
// The 1e-9 absorbs rounding in a clock summed from frame times: ten frames of 0.1 add up to
// 0.9999999999999999, and a step at 1.0 is still fed then.
void InputScript::FeedUntil(double now) {
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) Feed(steps_[next_++]);
}

// Events before the frame line reach the engine first, then `dt` is set and the caller steps.
// Events after the last frame line are fed too, but the call returns false with `dt` untouched,
// and RunHeadless ends its loop without another step.
bool InputScript::FeedFrame(double& dt) {
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_++];
        if (s.kind == Step::Frame) {
            dt = s.dt;
            return true;
        }
        Feed(s);
    }
    return false;
}
