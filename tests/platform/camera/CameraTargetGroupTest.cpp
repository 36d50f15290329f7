/*
 * Checks that a camera target group keeps a right bounding sphere and member list while objects
 * are added, removed and destroyed. Each test starts from a reset engine with one empty group and
 * places objects at known points. The sphere can be read straight after a change to the members,
 * while moving the group object and dropping destroyed members take an engine step.
 */
#include <gtest/gtest.h>

#include "platform/camera/CameraTargetGroup.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/SceneObjects.h"

namespace {
class CameraTargetGroups : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        group = &GameObject::Create("Group").AddComponent<CameraTargetGroup>();
    }
    void TearDown() override { Engine::Reset(); }

    Transform& Place(const char* name, glm::vec3 at) {
        GameObject& object = GameObject::Create(name);
        object.transform().setPosition(at);
        return object.transform();
    }

    CameraTargetGroup* group = nullptr;
};
}  // namespace

TEST_F(CameraTargetGroups, TheSphereHoldsEveryMemberWithItsRadiusAroundTheWeightedCentre) {
    Transform& a = Place("A", {0, 0, 0});
    Transform& b = Place("B", {6, 0, 0});
    Transform& c = Place("C", {100, 0, 0});
    group->AddMember(a, 1, 1);
    group->AddMember(b, 2, 0.5f);
    group->AddMember(c, 0, 5);  // weight 0: left out
    const auto sphere = group->BoundingSphere();
    // The centre is (1 * 0 + 2 * 6) / (1 + 2) = 4. B reaches only 2 + 0.5 = 2.5 from there, so A
    // sets the radius.
    EXPECT_NEAR(sphere.center.x, 4.0f, 1e-5f);
    EXPECT_NEAR(sphere.radius, 5.0f, 1e-5f);  // A is 4 away, plus its radius 1
    EXPECT_EQ(group->liveCount(), 2);

    group->AddMember(a, 5, 5);  // already a member: unchanged
    // C still counts as a member although its weight of 0 keeps it out of liveCount and the
    // sphere.
    EXPECT_EQ(group->members().size(), 3u);
    group->RemoveMember(a);
    // Removing something that is no longer a member does nothing.
    group->RemoveMember(a);
    EXPECT_EQ(group->FindMember(a), -1);
    EXPECT_NEAR(group->BoundingSphere().center.x, 6.0f, 1e-5f);
}

TEST_F(CameraTargetGroups, MembersDestroyedWithoutBeingRemovedAreIgnoredAndDropped) {
    Transform& a = Place("A", {0, 0, 0});
    Transform& b = Place("B", {10, 0, 0});
    group->AddMember(a, 1, 1);
    group->AddMember(b, 1, 1);
    Destroy(b.gameObject());
    Engine::Step(0.02);
    // After the first step the destroyed member no longer counts, but its entry may still be in
    // the list; the size is checked only after a second step.
    EXPECT_EQ(group->liveCount(), 1);
    EXPECT_NEAR(group->BoundingSphere().center.x, 0.0f, 1e-5f);
    Engine::Step(0.02);
    EXPECT_EQ(group->members().size(), 1u);

    Destroy(a.gameObject());
    Engine::Step(0.02);
    EXPECT_TRUE(group->IsEmpty());
    // With no live member there is nothing to enclose, and the radius is 0.
    EXPECT_EQ(group->BoundingSphere().radius, 0.0f);
}

TEST_F(CameraTargetGroups, TheGroupObjectFollowsTheCentreOfItsMembers) {
    Transform& a = Place("A", {2, 0, 0});
    Transform& b = Place("B", {4, 2, 0});
    group->AddMember(a, 1, 1);
    group->AddMember(b, 1, 1);
    Engine::Step(0.02);
    // Equal weights give the plain average of (2, 0, 0) and (4, 2, 0).
    EXPECT_NEAR(glm::length(group->transform().position() - glm::vec3(3, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(CameraTargetGroups, MembersAreFoundAtTheirPlaceAfterRemovalsAndDrops) {
    Transform& a = Place("A", {0, 0, 0});
    Transform& b = Place("B", {1, 0, 0});
    Transform& c = Place("C", {2, 0, 0});
    for (Transform* t : {&a, &b, &c}) group->AddMember(*t, 1, 1);
    group->RemoveMember(b);
    // FindMember returns an index into members(), so removing B has to move C from 2 to 1. A stale
    // index would point at the wrong entry or past the end.
    EXPECT_EQ(group->FindMember(c), 1);
    group->AddMember(b, 2, 1);
    // A member added again goes to the end with its new weight, not back to its old place.
    EXPECT_EQ(group->FindMember(b), 2);
    EXPECT_EQ(group->members()[2].weight, 2.0f);

    Destroy(a.gameObject());
    Engine::Step(0.02);
    Engine::Step(0.02);  // the group drops A
    // Dropping a destroyed member must shift the indices just as RemoveMember does: C goes from 1
    // to 0 and B from 2 to 1.
    EXPECT_EQ(group->FindMember(c), 0);
    EXPECT_EQ(group->FindMember(b), 1);
    group->AddMember(c, 5, 5);  // still a member: unchanged
    EXPECT_EQ(group->members().size(), 2u);
    // Entry 0 is C with its first weight; the call above must neither change it to 5 nor add a
    // second entry.
    EXPECT_EQ(group->members()[0].weight, 1.0f);
}
