/*
 * Raw input is fed in through InputFeed and waits in one queue; BeginFrame drains it into the
 * state that the Input getters read, which changes only there and in ReleaseAll. Apply takes one
 * event at a time and refuses one that would hide an edge already shown in this frame. BeginFrame
 * then stops, and that event and those behind it wait for the next frame, in order. The first
 * finger is also turned into presses of button 0, so mouse and touch share one pointer.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "platform/input/internal/InputFeed.h"
#include "platform/input/internal/RingQueue.h"

namespace {
constexpr int kButtons = 3;

struct Event {
    enum Kind { Down, Up, Move, TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyPress, KeyRelease } kind;
    int code = 0;  // button, finger or key
    glm::vec2 position{0.0f};
};

// `held` lasts across frames, while `down` and `up` are edges that BeginFrame clears. Apply sets
// at most one of the two per frame.
struct ButtonState {
    bool held = false, down = false, up = false;
};

// The few keys held or changed at once, in storage taken up front: a key press allocates nothing.
class KeySet {
public:
    KeySet() { keys_.reserve(16); }
    bool contains(int key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }
    // Keeps each key once, so one erase removes it for good.
    void insert(int key) {
        if (!contains(key)) keys_.push_back(key);
    }
    bool erase(int key) { return std::erase(keys_, key) > 0; }
    void clear() { keys_.clear(); }

private:
    std::vector<int> keys_;
};

struct State {
    State() { touches.reserve(10); }
    // Events wait here between frames; a press and its release may wait several frames.
    RingQueue<Event> queue;
    std::array<ButtonState, kButtons> buttons{};
    glm::vec2 pointer{0.0f};
    glm::vec2 pointerDelta{0.0f};
    std::vector<Touch> touches;
    int primaryFinger = -1;  // the finger that drives button 0
    // A key is in at most one of keysDown and keysUp: Apply refuses the opposite event until the
    // next frame.
    KeySet keysHeld, keysDown, keysUp;
};

State& S() {
    static State state;
    return state;
}

bool ValidButton(int button) { return button >= 0 && button < kButtons; }

// The pointer is good only until `touches` gains or loses an entry.
Touch* FindTouch(int finger) {
    for (Touch& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// Applies one event; returns false (leaving it queued) when it would undo an edge of this frame,
// so that a press and release between two frames still show as two frames.
bool Apply(const Event& e) {
    State& s = S();
    switch (e.kind) {
        case Event::Down: {
            // The code is a valid index here: PointerDown and PointerUp drop other buttons, and
            // touches use 0.
            ButtonState& b = s.buttons[e.code];
            if (b.up || b.down) return false;
            // A repeated press of a held button moves the pointer but shows no new edge.
            if (!b.held) b.down = true;
            b.held = true;
            // Summing the steps gives the net movement of the frame: from 10 to 14 and back to 11
            // adds 4 - 3 = 1.
            s.pointerDelta += e.position - s.pointer;
            s.pointer = e.position;
            return true;
        }
        case Event::Up: {
            ButtonState& b = s.buttons[e.code];
            if (b.down || b.up) return false;
            if (b.held) b.up = true;
            b.held = false;
            s.pointerDelta += e.position - s.pointer;
            s.pointer = e.position;
            return true;
        }
        case Event::Move:
            s.pointerDelta += e.position - s.pointer;
            s.pointer = e.position;
            return true;
        case Event::TouchBegin: {
            if (Touch* t = FindTouch(e.code); t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled)
                return true;                      // already down: ignore the repeat
            if (FindTouch(e.code)) return false;  // ended this frame: begin again next frame
            s.touches.push_back({e.code, e.position, {0, 0}, TouchPhase::Began});
            // Only a finger that lands while there is no primary one presses button 0. When the
            // primary finger lifts, others still down do not take over.
            if (s.primaryFinger < 0) {
                s.primaryFinger = e.code;
                // Refused when button 0 already has an edge in this frame, such as the last
                // finger's release. The touch is listed now, and its press goes to the front of
                // the queue, ahead of this finger's later events, to be applied next frame.
                if (!Apply({Event::Down, 0, e.position})) s.queue.push_front({Event::Down, 0, e.position});
            }
            return true;
        }
        case Event::TouchMove: {
            Touch* t = FindTouch(e.code);
            if (!t) return true;
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A finger that lands and moves within one frame still reads Began, with its movement
            // in deltaPosition.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            // The result can be ignored, as a Move is never refused.
            if (e.code == s.primaryFinger) Apply({Event::Move, 0, e.position});
            return true;
        }
        case Event::TouchEnd:
        case Event::TouchCancel: {
            Touch* t = FindTouch(e.code);
            if (!t) return true;
            if (t->phase == TouchPhase::Began) return false;  // let the began phase be seen first
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // The ended touch stays listed for the rest of this frame, so the game can see it; the
            // next BeginFrame removes it.
            t->phase = e.kind == Event::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.code == s.primaryFinger) {
                s.primaryFinger = -1;
                // Refused if the press itself had to wait and has only shown in this frame. The
                // touch ends now and the button's release follows next frame.
                if (!Apply({Event::Up, 0, e.position})) {
                    s.queue.push_front({Event::Up, 0, e.position});
                }
            }
            return true;
        }
        case Event::KeyPress:
            if (s.keysUp.contains(e.code)) return false;
            // Key repeats arrive as further presses of a held key and must not count as new ones.
            if (!s.keysHeld.contains(e.code)) s.keysDown.insert(e.code);
            s.keysHeld.insert(e.code);
            return true;
        case Event::KeyRelease:
            if (s.keysDown.contains(e.code)) return false;
            // The release of a key that was not held shows no edge.
            if (s.keysHeld.erase(e.code)) s.keysUp.insert(e.code);
            return true;
    }
    return true;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && S().buttons[button].down; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && S().buttons[button].up; }
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && (S().buttons[button].held || S().buttons[button].down);
}
glm::vec3 Input::mousePosition() { return {S().pointer, 0.0f}; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) throw std::out_of_range("touch index " + std::to_string(index));
    // A copy. An index can mean another finger next frame, once ended touches are removed;
    // fingerId tells them apart.
    return S().touches[static_cast<std::size_t>(index)];
}
bool Input::GetKey(KeyCode key) { return S().keysHeld.contains(static_cast<int>(key)); }
bool Input::GetKeyDown(KeyCode key) { return S().keysDown.contains(static_cast<int>(key)); }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp.contains(static_cast<int>(key)); }

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse X") return S().pointerDelta.x * 0.1f;
    if (name == "Mouse Y") return S().pointerDelta.y * 0.1f;
    auto key = [](char c) { return Input::GetKey(static_cast<KeyCode>(c)) ? 1.0f : 0.0f; };
    // Opposite keys held together cancel out: 1 - 1 = 0.
    if (name == "Horizontal") return key('D') - key('A');
    if (name == "Vertical") return key('W') - key('S');
    return 0.0f;
}

namespace {
std::function<void(const InputFeed::Fed&)>& Observer() {
    static std::function<void(const InputFeed::Fed&)> observer;
    return observer;
}
// The observer hears a call when it is fed, before the event is queued, and not when a frame
// applies it.
void Tell(InputFeed::Fed::Kind kind, int code, float x = 0, float y = 0) {
    if (Observer()) Observer()({kind, code, x, y});
}
}  // namespace

void InputFeed::Observe(std::function<void(const Fed&)> observer) { Observer() = std::move(observer); }

void InputFeed::PointerDown(int button, float x, float y) {
    if (!ValidButton(button)) return;
    Tell(Fed::Down, button, x, y);
    S().queue.push_back({Event::Down, button, {x, y}});
}
void InputFeed::PointerUp(int button, float x, float y) {
    if (!ValidButton(button)) return;
    Tell(Fed::Up, button, x, y);
    S().queue.push_back({Event::Up, button, {x, y}});
}
void InputFeed::PointerMove(float x, float y) {
    Tell(Fed::Move, 0, x, y);
    S().queue.push_back({Event::Move, 0, {x, y}});
}
void InputFeed::TouchBegan(int finger, float x, float y) {
    Tell(Fed::TouchBegin, finger, x, y);
    S().queue.push_back({Event::TouchBegin, finger, {x, y}});
}
void InputFeed::TouchMoved(int finger, float x, float y) {
    Tell(Fed::TouchMove, finger, x, y);
    S().queue.push_back({Event::TouchMove, finger, {x, y}});
}
void InputFeed::TouchEnded(int finger, float x, float y, bool canceled) {
    Tell(canceled ? Fed::TouchCancel : Fed::TouchEnd, finger, x, y);
    S().queue.push_back({canceled ? Event::TouchCancel : Event::TouchEnd, finger, {x, y}});
}
void InputFeed::KeyDown(KeyCode key) {
    Tell(Fed::KeyDown, static_cast<int>(key));
    S().queue.push_back({Event::KeyPress, static_cast<int>(key), {}});
}
void InputFeed::KeyUp(KeyCode key) {
    Tell(Fed::KeyUp, static_cast<int>(key));
    S().queue.push_back({Event::KeyRelease, static_cast<int>(key), {}});
}

void InputFeed::SetScreenSize(int width, int height, float dpi) {
    // The observer gets the values as passed, before the limits below.
    if (Observer()) Observer()({Fed::Screen, 0, 0, 0, width, height, dpi});
    Screen::width_ = std::max(1, width);
    Screen::height_ = std::max(1, height);
    Screen::dpi_ = dpi > 0 ? dpi : 96.0f;
}

void InputFeed::ReleaseAll() {
    Tell(Fed::ReleaseAll, 0);
    State& s = S();
    // Queued events go too, so a press fed before this cannot appear afterwards. No up edges are
    // set: buttons and keys simply read as not held.
    s.queue.clear();
    s.buttons = {};
    s.pointer = s.pointerDelta = glm::vec2(0.0f);
    s.touches.clear();
    s.primaryFinger = -1;
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
}

void InputFeed::BeginFrame() {
    State& s = S();
    // Last frame's edges must go before the queue is drained, or Apply would refuse the waiting
    // events again. Press, release, press of one button fed together thus show as down, up, down
    // over three frames.
    for (ButtonState& b : s.buttons) b.down = b.up = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.pointerDelta = {0, 0};
    // Touches that ended last frame are gone; the others become stationary until they move.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    while (!s.queue.empty()) {
        // Copied, because Apply may push to the front and overwrite the slot.
        Event e = s.queue.front();
        s.queue.pop_front();
        if (!Apply(e)) {
            // Stopping here, rather than skipping the event, keeps the order across all buttons,
            // fingers and keys.
            s.queue.push_front(e);
            break;
        }
    }
}
