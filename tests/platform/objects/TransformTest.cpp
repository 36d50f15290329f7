/*
 * Checks how a transform combines position, rotation and scale with those of its parents, and how
 * it answers values it cannot use. Expected poses are worked out by hand or rebuilt from the local
 * values and compared within a small tolerance, while exact equality is kept for values that must
 * not change at all. World values follow from local ones, so several tests pose a parent and then
 * read the result on its child.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "flow/EventManager.h"
#include "platform/Log.h"
#include "platform/objects/GameObject.h"
#include "support/GameHarness.h"

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transforms, EulerAnglesApplyZThenXThenYAndReadBackInZeroTo360) {
    // The x angles stay within 90 degrees of level (300 is the same as -60). A pitch between 90
    // and 270 would read back as another triple for the same rotation, and at exactly 90 the y and
    // z turns cannot be told apart.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 350, 0), glm::vec3(300, 45, 5), glm::vec3(0, 0, 0)}) {
        ExpectNear(Math::EulerAngles(Math::Euler(e)), e, 1e-3f);
    }
    // Forward is +z, so a positive y angle turns it towards +x and a positive x angle tips it
    // down.
    ExpectNear(Math::Euler(0, 90, 0) * Math::Forward, glm::vec3(1, 0, 0));
    ExpectNear(Math::Euler(90, 0, 0) * Math::Forward, glm::vec3(0, -1, 0));
    const glm::vec3 negative = Math::EulerAngles(Math::Euler(0, -10, 0));
    EXPECT_NEAR(negative.y, 350.0f, 1e-3f);
}

TEST(Transforms, ParentingKeepsOrReplacesTheWorldPose) {
    GameHarness game;
    GameObject& parent = GameObject::Create("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = GameObject::Create("C");
    child.transform().setPosition({0, 0, 5});
    child.transform().SetParent(&parent.transform(), true);
    ExpectNear(child.transform().position(), {0, 0, 5});
    // The offset from the parent is (-10, 0, 5). Undoing the parent's quarter turn takes x to z
    // and z to -x, which gives (-5, 0, -10).
    ExpectNear(child.transform().localPosition(), {-5, 0, -10});

    GameObject& other = GameObject::Create("O");
    other.transform().setLocalPosition({0, 0, 1});
    // With false the local values are kept and the world pose changes: (0, 0, 1) is turned to (1,
    // 0, 0) and added to the parent's (10, 0, 0).
    other.transform().SetParent(&parent.transform(), false);
    ExpectNear(other.transform().position(), {11, 0, 0});
    ExpectNear(parent.transform().forward(), {1, 0, 0});
}

TEST(Transforms, RotateAroundMovesAndTurns) {
    GameHarness game;
    Transform& t = GameObject::Create("T").transform();
    t.setPosition({1, 0, 0});
    t.RotateAround({0, 0, 0}, Math::Up, 90);
    ExpectNear(t.position(), {0, 0, -1});
    ExpectNear(t.forward(), {1, 0, 0});  // a quarter turn about up takes forward to the right
}

// Spinning in place, as a ball's model does every frame, must not walk the object away through
// the rounding of its parent's transform; both ways of turning in place agree.
TEST(Transforms, TurningInPlaceUnderATransformedParentStaysPut) {
    GameHarness game;
    GameObject& parent = GameObject::Create("P");
    parent.transform().setPosition({3.3f, -4.1f, 5.7f});
    parent.transform().setEulerAngles({17, 33, -71});
    // The uneven scale and odd angles make a trip from local to world and back inexact, so a turn
    // that rewrote the position by that route would drift.
    parent.transform().setLocalScale({0.7f, 1.3f, 2.1f});
    Transform& around = GameObject::Create("Around").transform();
    Transform& own = GameObject::Create("Own").transform();
    for (Transform* t : {&around, &own}) {
        t->SetParent(&parent.transform(), false);
        t->setLocalPosition({0.31f, -0.77f, 1.9f});
    }
    const glm::vec3 start = around.localPosition();
    for (int i = 0; i < 500; ++i) {
        // The pivot and axis are read again on each pass, as a caller would do each frame. The
        // axis is in world space here, while Rotate below takes the same axis in the object's own
        // space.
        around.RotateAround(around.position(), -around.forward(), 7.3f);
        own.Rotate(-Math::Forward, 7.3f);
    }
    // Compared exactly, since a tolerance could hide a slow drift. The 500 turns add up to 3650
    // degrees, ten full turns and 50 degrees, so the final rotation differs from the first.
    EXPECT_EQ(around.localPosition(), start);
    EXPECT_EQ(own.localPosition(), start);
    ExpectNear(around.forward(), own.forward());
    // Forward is the spin axis and hardly shows the roll; up is what proves that both turned by
    // the same angle.
    ExpectNear(around.up(), own.up());
}

TEST(Transforms, ResetTransformOfAChildGoesToTheWorldOriginWithItsParentsRotation) {
    GameHarness game;
    GameObject& parent = GameObject::Create("P");
    parent.transform().setPosition({3, 4, 5});
    parent.transform().setEulerAngles({0, 30, 0});
    GameObject& child = GameObject::Create("C");
    child.transform().SetParent(&parent.transform(), false);
    child.transform().setLocalPosition({1, 1, 1});
    child.transform().setLocalEulerAngles({10, 0, 0});
    child.transform().setLocalScale({2, 2, 2});
    // Sets the world position and the local rotation to zero but leaves the scale alone, so the
    // parent's 30 degrees remain in the world angles.
    EventManager::ResetTransform(child.transform());
    ExpectNear(child.transform().position(), {0, 0, 0});
    ExpectNear(child.transform().localEulerAngles(), {0, 0, 0});
    ExpectNear(child.transform().eulerAngles(), {0, 30, 0});
    ExpectNear(child.transform().localScale(), {2, 2, 2});
}

// World values are kept between reads: every change to a transform or any of its parents
// (moves, turns, scales, reparenting) must reach what the descendants report next.
TEST(Transforms, KeptWorldValuesFollowEveryChangeUpTheChain) {
    GameHarness game;
    Transform& a = GameObject::Create("A").transform();
    Transform& b = GameObject::Create("B").transform();
    Transform& c = GameObject::Create("C").transform();
    b.SetParent(&a, false);
    c.SetParent(&b, false);
    b.setLocalPosition({1, 2, 3});
    b.setLocalScale({2, 0.5f, 1});
    c.setLocalPosition({0, 0, 4});
    c.setLocalEulerAngles({0, 30, 0});
    // The same chain's world matrix, built from scratch.
    auto fresh = [](const Transform& t) {
        glm::mat4 m(1.0f);
        std::vector<const Transform*> chain;
        // Inserting at the front puts the root first, the order in which the matrices must be
        // multiplied.
        for (const Transform* p = &t; p; p = p->parent()) chain.insert(chain.begin(), p);
        for (const Transform* p : chain)
            m = m * glm::translate(glm::mat4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
                glm::scale(glm::mat4(1.0f), p->localScale());
        return m;
    };
    // The changes build on each other: each one starts from the chain the one before it left. The
    // last three move c under a, then to the root, then back under b.
    const std::function<void()> changes[] = {
        [&] { a.setPosition({5, 0, 0}); }, [&] { a.setEulerAngles({0, 0, 45}); }, [&] { a.setLocalScale({1, 3, 1}); },
        [&] { b.Rotate({10, 0, 0}); },     [&] { c.SetParent(&a, true); },        [&] { c.SetParent(nullptr, false); },
        [&] { c.SetParent(&b, false); },
    };
    for (const auto& change : changes) {
        // This read also makes sure a world value is held before the change; without it a stale
        // value could go unnoticed.
        ExpectNear(c.position(), glm::vec3(fresh(c)[3]));  // kept until the change
        change();
        ExpectNear(c.position(), glm::vec3(fresh(c)[3]));
        glm::quat turn(1, 0, 0, 0);
        // Walks from the child up, so each parent's rotation goes on the left. Scales are left
        // out: forward must depend on the turns alone, even under uneven scales.
        for (const Transform* t = &c; t; t = t->parent()) turn = t->localRotation() * turn;
        ExpectNear(c.forward(), turn * Math::Forward);
        // The inverse undoes the whole chain, non-uniform scales and turns included.
        const glm::vec3 p(0.3f, -2, 7);
        ExpectNear(c.InverseTransformPoint(c.TransformPoint(p)), p, 1e-3f);
        ExpectNear(c.TransformPoint(p), glm::vec3(fresh(c) * glm::vec4(p, 1)), 1e-3f);
    }
}

// A NaN or infinity from anywhere upstream stops at the transform: the value stays, and the
// first refusal names the object.
TEST(Transforms, NonFiniteValuesAreRefusedAndReportedOnce) {
    GameHarness game;
    GameObject& object = GameObject::Create("Holder");
    Transform& t = object.transform();
    // Values other than the defaults, so that a refusal can be told from a reset.
    t.setLocalPosition({1, 2, 3});
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    t.setLocalPosition({nan, 0, 0});
    t.setPosition({0, inf, 0});
    t.setLocalScale({1, 1, -inf});
    t.setLocalRotation(glm::quat(0, 0, 0, 0));  // normalises to NaN
    // One bad component refuses the whole vector: y and z stay 2 and 3 although the zeros offered
    // for them were finite.
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(t.localScale(), glm::vec3(1));
    EXPECT_EQ(t.localRotation(), glm::quat(1, 0, 0, 0));
    // Four setters refused a value, yet there is one report: the limit is per object, not per
    // property.
    EXPECT_EQ(log.Count(LogLevel::Error, "'Holder': a non-finite"), 1) << log.Text();
}
