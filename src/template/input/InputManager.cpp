#include "input/InputManager.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"

namespace MorvGames::InputSystem {
BALLCHAIN_COMPONENT(InputManager);

namespace {
constexpr float kSwipeThreshold = 100.0f;  // pixels a press must travel to count as a swipe

// The shortest text that reads back as the same float ("1.5", "-3").
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void ClearFlags() {
    InputManager::Tap = InputManager::SwipeLeft = InputManager::SwipeRight = false;
    InputManager::SwipeUp = InputManager::SwipeDown = false;
}
}  // namespace

void InputManager::Awake() {
    if (!Instance) Instance = this;
}

void InputManager::Update() { DetectSwipe(); }

// A detector that stops leaves no gesture standing for the frames after it, and its lane move
// (a routine it owns) stops with it.
void InputManager::OnDisable() {
    ClearFlags();
    isMoving = false;
}

void InputManager::DetectSwipe() {
    ClearFlags();

    if (Input::GetMouseButtonDown(0)) {
        Tap = true;
        isDragging = true;
        startTouch = glm::vec2(Input::mousePosition());
    } else if (Input::GetMouseButtonUp(0)) {
        isDragging = false;
        Reset();
    }

    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) {
            Tap = true;
            isDragging = true;
            startTouch = touch.position;
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            isDragging = false;
            Reset();
        }
    }

    // The first finger drives the mouse position too, so one measure serves both.
    swipeDelta = glm::vec2(0.0f);
    if (isDragging && Input::GetMouseButton(0)) swipeDelta = glm::vec2(Input::mousePosition()) - startTouch;

    if (!(glm::length(swipeDelta) > kSwipeThreshold)) return;
    const float dx = swipeDelta.x, dy = swipeDelta.y;
    if (std::abs(dx) > std::abs(dy)) {
        (dx < 0 ? SwipeLeft : SwipeRight) = true;
    } else {
        (dy < 0 ? SwipeDown : SwipeUp) = true;
    }
    Reset();
}

void InputManager::Reset() {
    isDragging = false;
    startTouch = glm::vec2(0.0f);
    swipeDelta = glm::vec2(0.0f);
}

void InputManager::SwipeToMoveInput(Transform& playerPosition, float unitDistance, float duration, int leftSwipeLimit,
                                    int rightSwipeLimit) {
    if (isMoving) return;
    // Limits are taken in 64 bits, so that the absolute value of the lowest integer stays positive.
    if (SwipeRight && swipeCount_ < std::llabs(static_cast<long long>(rightSwipeLimit))) {
        ++swipeCount_;
        StartCoroutine(MoveHorizontalRoutine(playerPosition, duration, glm::vec3(unitDistance, 0.0f, 0.0f)));
    } else if (SwipeLeft && swipeCount_ > -std::llabs(static_cast<long long>(leftSwipeLimit))) {
        --swipeCount_;
        StartCoroutine(MoveHorizontalRoutine(playerPosition, duration, glm::vec3(-unitDistance, 0.0f, 0.0f)));
    }
}

Routine InputManager::MoveHorizontalRoutine(Ref<Transform> playerTransform, float totalDuration, glm::vec3 direction) {
    const glm::vec3 start = playerTransform->position();
    const glm::vec3 target = start + direction;
    float elapsed = 0.0f;
    while (elapsed < totalDuration) {
        // An object destroyed during the move ends it, so isMoving cannot stay set for good.
        if (!playerTransform) break;
        isMoving = true;
        const float t = Math::Clamp01(elapsed / totalDuration);
        const float x = start.x + (target.x - start.x) * t;
        Log::Info("target X : " + FloatText(x));
        const glm::vec3 p = playerTransform->position();
        playerTransform->setPosition(glm::vec3(x, p.y, p.z));
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    isMoving = false;
}

glm::vec3 InputManager::HoldToMoveHorizontalInput(const Transform& playerTransform, float minX, float maxX,
                                                  float xSpeed) {
    float axis = 0.0f;
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) {
            _lastTouchedX = touch.position.x;
        } else if (touch.phase == TouchPhase::Moved) {
            axis = (touch.position.x - _lastTouchedX) * 5.0f / static_cast<float>(Screen::width());
            _lastTouchedX = touch.position.x;
        }
    } else if (Input::GetMouseButton(0)) {
        axis = Input::GetAxis("Mouse X");
    }
    const glm::vec3 p = playerTransform.position();
    float x = p.x + axis * xSpeed * Time::deltaTime();
    if (x < minX) {
        x = minX;
    } else if (x > maxX) {
        x = maxX;
    }
    return {x, p.y, p.z};
}

}  // namespace MorvGames::InputSystem
