/*
 * Turns the sampled mouse state into press, drag, release and click calls. The hook installed at
 * static initialisation brings canvases into Process, whose first call in a frame lays out the
 * canvases and then works on one shared PressState. A press picks its target once and stores a
 * handler for each kind of notice; drags and the release go to those stored handlers wherever the
 * pointer has moved. Only the click looks again at what lies under the pointer.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OverlayLayer.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"

namespace {
struct PressState {
    Ref<GameObject> pressed;  // object that took the press
    Ref<Component> down, drag, up, click;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 last{0.0f};
    long frame = -1;
    bool onInterface = false;  // the press began on an interface element that takes pointer notices
};
// Built on first use, so it is ready whatever the order of static initialisation.
PressState& S() {
    static PressState state;
    return state;
}

// Forgets a press in progress when the engine is reset, so the next run's first frame is handled.
struct ResetOnEngineReset final : EngineModule {
    ResetOnEngineReset() { Engine::AddModule(*this); }
    ~ResetOnEngineReset() override { Engine::RemoveModule(*this); }
    void Reset() override { S() = PressState{}; }
};
const ResetOnEngineReset g_resetHook;

// The last widget in drawing order under `screen`: with `skipOverlays` the overlays' subtrees
// are left out, for they are drawn above the rest and tested after it.
void HitTest(Transform& node, const glm::vec2& screen, GameObject*& hit, bool skipOverlays) {
    GameObject& object = node.gameObject();
    // An inactive object hides its whole subtree, whereas a disabled graphic still lets its
    // children be tested.
    if (!object.activeSelf()) return;
    if (skipOverlays && OverlayLayer::Lifts(object)) return;
    if (Graphic* g = object.GetComponent<Graphic>(); g && g->enabled() && g->raycastTarget())
        if (UIRect* rect = object.GetComponent<UIRect>())
            if (rect->Contains(glm::vec2(node.InverseTransformPoint(glm::vec3(screen, 0.0f))))) hit = &object;
    // Children are tested even when the parent was missed, and a later hit overwrites an earlier
    // one, so the last in tree order wins.
    for (Transform* child : node.children()) HitTest(*child, screen, hit, skipOverlays);
}

// Tests the overlays' subtrees, in tree order, after the rest of the canvas.
void HitTestOverlays(Transform& node, const glm::vec2& screen, GameObject*& hit) {
    if (!node.gameObject().activeSelf()) return;
    // Passing false keeps an overlay nested in this one in plain tree order instead of skipping
    // it.
    if (OverlayLayer::Lifts(node.gameObject())) return HitTest(node, screen, hit, false);
    for (Transform* child : node.children()) HitTestOverlays(*child, screen, hit);
}

// The nearest component implementing I, from `object` up through its parents.
template <class I>
Component* FindHandler(GameObject* object) {
    // Each interface is searched for separately, so a press and its click may go to components on
    // different ancestors.
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

template <class I, class Call>
void Send(const Ref<Component>& target, const char* what, Call call) {
    Component* c = target.get();
    // Checked at every send, since a handler may have been disabled after the press stored it.
    if (!c || !c->isActiveAndEnabled()) return;
    Engine::Guard(c, what, [&] { call(*dynamic_cast<I*>(c)); });
}
}  // namespace

GameObject* EventSystem::Raycast(const glm::vec2& screen) {
    // Canvases drawn later (higher sorting order) are on top; stable for equal orders.
    const auto& canvases = Canvas::All();
    GameObject* top = nullptr;
    int topOrder = 0;
    for (Canvas* canvas : canvases) {
        GameObject* hit = nullptr;
        HitTest(canvas->transform(), screen, hit, true);
        HitTestOverlays(canvas->transform(), screen, hit);
        // Equal orders go to the later canvas: with hits at orders 0, 5 and 5 the third wins.
        // Without the test for no top yet, a lone hit at order -1 would lose to the initial 0.
        if (hit && (!top || canvas->sortingOrder() >= topOrder)) {
            top = hit;
            topOrder = canvas->sortingOrder();
        }
    }
    return top;
}

GameObject* EventSystem::PickCollider(const glm::vec2& screen) {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const CameraRay ray = camera->ScreenPointToRay(screen);
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, camera->farClipPlane(), hit)) return nullptr;
    Collider* collider = hit.collider.get();
    return collider ? &collider->gameObject() : nullptr;
}

GameObject* EventSystem::Pick(const glm::vec2& screen) {
    if (GameObject* widget = Raycast(screen)) return widget;
    return PickCollider(screen);
}

// Raycast does no layout, so before this frame's Process the answer rests on the previous layout.
bool EventSystem::IsPointerOverGameObject() { return Raycast(glm::vec2(Input::mousePosition())) != nullptr; }

namespace {
// Canvases run the event system from their frame call, without knowing of it.
const bool kInstalled = (Canvas::SetFrameHook(&EventSystem::Process), true);
}  // namespace

void EventSystem::Process() {
    PressState& s = S();
    if (s.frame == Time::frameCount()) return;
    // Marked before any handler runs, so a handler that calls PressBeganOnInterface does not start
    // the frame's work again.
    s.frame = Time::frameCount();
    Canvas::LayoutAll();
    const glm::vec2 pos(Input::mousePosition());
    PointerEventData data;
    data.position = pos;

    if (Input::GetMouseButtonDown(0)) {
        GameObject* widget = Raycast(pos);
        GameObject* hit = widget ? widget : PickCollider(pos);
        s.down = FindHandler<PointerDownHandler>(hit);
        s.drag = FindHandler<DragHandler>(hit);
        s.up = FindHandler<PointerUpHandler>(hit);
        s.click = FindHandler<PointerClickHandler>(hit);
        s.pressed = hit;
        // A press on a collider leaves this false, as does one on a widget with no handler, though
        // that widget still blocks the collider behind it.
        s.onInterface = widget && (s.down || s.drag || s.up || s.click);
        s.pressPosition = s.last = pos;
        data.pressPosition = pos;
        data.pressed = hit;
        Send<PointerDownHandler>(s.down, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    }
    data.pressPosition = s.pressPosition;
    data.pressed = s.pressed.get();
    if (s.pressed && Input::GetMouseButton(0) && pos != s.last) {
        // Measured from the last position sent: from (100, 200) to (110, 195) gives (10, -5).
        data.delta = pos - s.last;
        s.last = pos;
        Send<DragHandler>(s.drag, "OnDrag", [&](DragHandler& h) { h.OnDrag(data); });
    }
    if (Input::GetMouseButtonUp(0) && s.pressed) {
        Send<PointerUpHandler>(s.up, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        // Compares handlers, not hit objects, so a press on a button's label released on its
        // background still clicks.
        if (s.click && FindHandler<PointerClickHandler>(Pick(pos)) == s.click.get())
            Send<PointerClickHandler>(s.click, "OnPointerClick",
                                      [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        // The frame number is kept, or a second canvas would process the same input again.
        s = PressState{nullptr, nullptr, nullptr, nullptr, nullptr, {}, {}, s.frame, false};
    }
}

bool EventSystem::PressBeganOnInterface() {
    Process();
    return S().onInterface && Input::GetMouseButton(0);
}

void EventSystem::Reset() { S() = PressState{}; }
