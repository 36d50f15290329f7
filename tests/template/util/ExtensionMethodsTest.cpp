/*
 * Checks the list, transform and hierarchy helpers, mostly with results worked out by hand. The
 * list tests run without an engine and need only the seeded random generator, while the transform
 * and hierarchy tests create a GameHarness before any object. Positions are chosen so that world
 * and local values differ where that matters. Several checks also make sure that an input list is
 * left alone, or that an operation takes effect only at the end of a frame.
 */
#include "util/ExtensionMethods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "platform/Random.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/SceneObjects.h"
#include "support/GameHarness.h"

using MorvGames::Utils::ExtensionMethods;

namespace {
// An empty component known only to this file, so an object cannot have one before the test adds
// it.
class Marker final : public Component {};

GameObject& At(const char* name, glm::vec3 position) {
    GameObject& o = GameObject::Create(name);
    o.transform().setPosition(position);
    return o;
}
}  // namespace

TEST(ExtensionMethods, ShuffleIsASeededPermutationWithEveryOrderEquallyLikely) {
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    Random::InitState(7);
    std::vector<int> first = list;
    ExtensionMethods::ShuffleList(first);
    // A shuffle may in principle return the original order, with a chance of 1 in 10! for ten
    // elements. The fixed seed makes the outcome the same on every run.
    EXPECT_NE(first, list);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), list.begin()));
    Random::InitState(7);
    std::vector<int> again = list;
    ExtensionMethods::ShuffleList(again);
    EXPECT_EQ(again, first) << "the same seed repeats the same shuffle";

    // Three elements: each of the six orders about a sixth of the time.
    std::map<std::vector<int>, int> seen;
    // 6000 shuffles over six orders give 1000 expected for each, with a standard deviation of
    // about 29, so the tolerance of 150 is roughly five deviations. The generator runs on from the
    // seed above, which keeps the counts repeatable.
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> three{1, 2, 3};
        ExtensionMethods::ShuffleList(three);
        ++seen[three];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);

    // The smallest lists: there is nothing to swap, and the single element must survive.
    std::vector<int> none, one{5};
    ExtensionMethods::ShuffleList(none);
    ExtensionMethods::ShuffleList(one);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST(ExtensionMethods, RandomPicksRefuseAnEmptyListWithAMessage) {
    std::vector<std::string> list{"only"};
    EXPECT_EQ(ExtensionMethods::RemoveRandom(list), "only");
    EXPECT_TRUE(list.empty());
    // A try block instead of EXPECT_THROW, because the text of the message is checked as well as
    // its type.
    try {
        ExtensionMethods::RemoveRandom(list);
        FAIL() << "an empty list must be refused";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot remove a random item from an empty list");
    }
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(ExtensionMethods::GetRandomItemFromList(list), std::out_of_range);

    std::vector<int> many{1, 2, 3, 4};
    // Checks only that picks stay within the list, not that each value turns up.
    for (int i = 0; i < 50; ++i) {
        const int picked = ExtensionMethods::GetRandomItemFromList(many);
        EXPECT_TRUE(picked >= 1 && picked <= 4);
    }
    EXPECT_EQ(ExtensionMethods::GetReversedListMembers(many), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4})) << "the input stays as it was";
}

TEST(ExtensionMethods, PositionsAndDirections) {
    GameHarness game;
    Transform& a = At("A", {1, 2, 3}).transform();
    // The empty braces leave x unset, and z is omitted altogether, so both count as "keep the
    // present value".
    ExtensionMethods::ChangeAxisPos(a, {}, 5.0f);
    EXPECT_EQ(a.position(), glm::vec3(1, 5, 3)) << "only y given: x and z stay";
    ExtensionMethods::ChangeAxisPosFlat(a);
    EXPECT_EQ(a.position(), glm::vec3(1, 0, 3));

    Transform& b = At("B", {1, 0, 3}).transform();
    EXPECT_EQ(ExtensionMethods::GetDirectionBetween(a, b), glm::vec3(0.0f)) << "same place: zero, no NaN";
    b.setPosition({1, 0, 7});
    EXPECT_EQ(ExtensionMethods::GetDirectionBetween(a, b), glm::vec3(0, 0, 1));

    a.setRotation(Math::Euler(0, 90, 0));
    a.setLocalScale({2, 2, 2});
    ExtensionMethods::ResetTransformation(a);
    EXPECT_EQ(a.position(), glm::vec3(0.0f));
    // The dot product of two unit quaternions is 1 when they are equal, so this compares with the
    // identity rotation while allowing for rounding.
    EXPECT_NEAR(glm::dot(a.rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    EXPECT_EQ(a.localScale(), glm::vec3(1.0f));

    // Equal distances keep their input order; the input list is untouched.
    Transform& center = At("C", {0, 0, 0}).transform();
    Transform& far = At("Far", {0, 0, 9}).transform();
    Transform& left = At("Left", {-2, 0, 0}).transform();
    Transform& right = At("Right", {2, 0, 0}).transform();
    // Right and Left are both 2 away from the centre and Far is 9 away. Right comes before Left
    // here, so it must also do so in the result.
    const std::vector<Transform*> input{&far, &right, &left};
    EXPECT_EQ(ExtensionMethods::OrderByDistance(input, center), (std::vector<Transform*>{&right, &left, &far}));
    EXPECT_EQ(input[0], &far);
}

TEST(ExtensionMethods, HierarchyAndComponents) {
    GameHarness game;
    GameObject& from = At("From", {10, 0, 0});
    GameObject& to = At("To", {0, 5, 0});
    // A child that is there beforehand shows that moved children are appended: Existing keeps
    // index 0, and One, Two and Three follow at 1 to 3.
    At("Existing", {0, 0, 0}).transform().SetParent(&to.transform());
    // SetParent keeps the world position by default, so each child sits at (0, 0, 1) relative to
    // From. After the move under To at (0, 5, 0), the same world point is (10, -5, 1) relative to
    // the new parent.
    for (const char* name : {"One", "Two", "Three"}) At(name, {10, 0, 1}).transform().SetParent(&from.transform());
    ExtensionMethods::MoveChildren(from, to);
    ASSERT_EQ(from.transform().childCount(), 0);
    ASSERT_EQ(to.transform().childCount(), 4);
    EXPECT_EQ(to.transform().GetChild(1).gameObject().name(), "One");
    EXPECT_EQ(to.transform().GetChild(3).gameObject().name(), "Three");
    EXPECT_EQ(to.transform().GetChild(3).position(), glm::vec3(10, 0, 1)) << "world poses are kept";

    ExtensionMethods::DestroyChildren(from.transform());  // no children: nothing happens
    ExtensionMethods::DestroyChildren(to.transform());
    EXPECT_EQ(to.transform().childCount(), 4) << "destruction waits for the end of the frame";
    game.Frames(1);
    EXPECT_EQ(to.transform().childCount(), 0);

    GameObject& templateObject = At("Spawned", {0, 0, 0});
    // The position is meant in world space. To stands at (0, 5, 0), so (3, 4, 5) taken as a local
    // position would end up at (3, 9, 5) and fail the check below.
    ExtensionMethods::SpawnAndSetParent(from.transform(), to.transform(), templateObject, {3, 4, 5},
                                        Math::Euler(0, 90, 0));
    ASSERT_EQ(to.transform().childCount(), 1);
    EXPECT_NEAR(glm::distance(to.transform().GetChild(0).position(), glm::vec3(3, 4, 5)), 0.0f, 1e-5f);

    EXPECT_FALSE(ExtensionMethods::HasComponent<Marker>(from));
    Marker& added = ExtensionMethods::GetOrAddComponent<Marker>(from);
    EXPECT_TRUE(ExtensionMethods::HasComponent<Marker>(from));
    EXPECT_EQ(&ExtensionMethods::GetOrAddComponent<Marker>(from), &added) << "the second call finds the first";
}
