#include "platform/app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/files/Files.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"

namespace {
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
}  // namespace

bool InputScript::Parse(const std::string& text, std::string& error) {
    steps_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const float cx = Screen::width() * 0.5f, cy = Screen::height() * 0.5f;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        double t0 = 0, t1 = 0;
        float x = cx, y = cy;
        auto position = [&]() -> bool {
            float px, py;
            if (words >> px) {
                if (!(words >> py)) return false;
                x = px;
                y = py;
            }
            return true;
        };
        if (!(words >> t0) || t0 < 0) return fail("'" + command + "' needs a time in seconds (>= 0)");
        if (command == "hold") {
            if (!(words >> t1) || t1 < t0) return fail("'hold' needs a start and an end time, end >= start");
            if (!position()) return fail("a position is two numbers: x y");
            steps_.push_back({t0, Step::Down, x, y});
            steps_.push_back({t1, Step::Up, x, y});
        } else if (command == "down" || command == "up" || command == "tap") {
            if (!position()) return fail("a position is two numbers: x y");
            if (command == "up") {
                steps_.push_back({t0, Step::Up, x, y});
            } else {
                steps_.push_back({t0, Step::Down, x, y});
                if (command == "tap")
                    steps_.push_back({t0, Step::Up, x, y});  // the input queue spreads them over two frames
            }
        } else if (command == "rtap") {
            if (!position()) return fail("a position is two numbers: x y");
            Step down{t0, Step::Down, x, y};
            down.button = 1;
            Step up = down;
            up.kind = Step::Up;
            steps_.push_back(down);
            steps_.push_back(up);
        } else if (command == "move") {
            if (!(words >> x >> y)) return fail("'move' needs a time and a position x y");
            steps_.push_back({t0, Step::Move, x, y});
        } else if (command == "key") {
            std::string name;
            KeyCode key;
            if (!(words >> name) || !ParseKey(name, key)) return fail("'key' needs a time and a key name");
            Step down{t0, Step::KeyDown};
            down.key = key;
            Step up = down;
            up.kind = Step::KeyUp;
            steps_.push_back(down);
            steps_.push_back(up);
        } else if (command == "touch") {
            int finger;
            if (!(words >> t1) || t1 < t0 || !(words >> finger))
                return fail("'touch' needs start, end and a finger id");
            if (!position()) return fail("a position is two numbers: x y");
            Step begin{t0, Step::TouchBegin, x, y};
            begin.finger = finger;
            Step end = begin;
            end.at = t1;
            end.kind = Step::TouchEnd;
            steps_.push_back(begin);
            steps_.push_back(end);
        } else if (command == "hide" || command == "show") {
            steps_.push_back({t0, command == "hide" ? Step::Hide : Step::Show});
        } else {
            return fail("unknown command '" + command + "'");
        }
        std::string extra;
        if (words >> extra) return fail("unexpected '" + extra + "'");
    }
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::string text;
    try {
        text = Files::ReadAll(path);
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

void InputScript::FeedUntil(double now) {
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
        const Step& s = steps_[next_++];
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
            case Step::TouchEnd:
                InputFeed::TouchEnded(s.finger, s.x, s.y);
                break;
            case Step::Hide:
                AppEvents::Raise(AppEvent::Hidden);
                break;
            case Step::Show:
                AppEvents::Raise(AppEvent::Shown);
                break;
        }
    }
}
