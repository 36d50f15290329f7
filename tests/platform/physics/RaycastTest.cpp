// Ray casts: nearest hit of any collider, layer mask, trigger setting, bad directions.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/Digest.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/scenes/SceneObjects.h"

using Raycasts = PhysicsTest;

TEST_F(Raycasts, ReturnsTheNearestColliderOfAnyKind) {
    // Made first but farther away, so a cast that returned the first collider made instead of the
    // nearest would fail. Its lower face is at y = 7, the sphere's lowest point at y = 3.
    Box("Far", {0, 8, 0}, {2, 2, 2});
    GameObject& near = Sphere("Near", {0, 4, 0}, 1.0f);  // a dynamic body, not yet stepped
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider.get(), near.GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody.get(), near.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 2.9f, hit)) << "out of reach";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0})) << "an infinite ray";
}

TEST_F(Raycasts, LayerMaskAndTriggerSettingChooseWhatCounts) {
    // Three boxes stand in one column along the ray, at y = 2, 4 and 6. The name of the one hit
    // therefore tells which of those before it were passed over.
    GameObject& trigger = Box("Trigger", {0, 2, 0}, {1, 1, 1}, true);
    GameObject& ignored = Box("Ignored", {0, 4, 0}, {1, 1, 1});
    ignored.setLayer(Physics::IgnoreRaycastLayer);
    GameObject& wall = Box("Wall", {0, 6, 0}, {1, 1, 1});
    wall.setLayer(5);

    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expected;  // name of the object hit, "" for none
    };
    using Q = QueryTriggerInteraction;
    // The default layers leave out the ignore-raycast layer, so skipping the trigger leads to
    // "Wall" behind "Ignored"; with every layer in the mask "Ignored" itself is met. The global
    // setting counts only under UseGlobal: Ignore and Collide override it, as rows three and four
    // show.
    const Case cases[] = {
        {"default: triggers count", Physics::DefaultRaycastLayers, Q::UseGlobal, true, "Trigger"},
        {"global setting off", Physics::DefaultRaycastLayers, Q::UseGlobal, false, "Wall"},
        {"query ignores triggers", Physics::DefaultRaycastLayers, Q::Ignore, true, "Wall"},
        {"query hits triggers", Physics::DefaultRaycastLayers, Q::Collide, false, "Trigger"},
        {"all layers", Physics::AllLayers, Q::Ignore, true, "Ignored"},
        {"layer 5 only", 1 << 5, Q::UseGlobal, true, "Wall"},
        {"layer 7 only", 1 << 7, Q::UseGlobal, true, ""},
    };
    for (const Case& c : cases) {
        // Set anew for each row, since the setting is global and would otherwise carry over from
        // the row before.
        Physics::setQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 1, 0}, 20.0f, hit, c.mask, c.triggers);
        // The collider is read only after a hit; a miss compares as an empty name.
        EXPECT_EQ(found ? hit.collider->gameObject().name() : std::string(), c.expected) << c.what;
    }
    (void)trigger;
}

TEST_F(Raycasts, DegenerateRaysHitNothing) {
    // A sound ray from y = -5 meets this ball after 4 m, so each miss below is due to its one bad
    // argument.
    Sphere("Ball", {0, 0, 0}, 1.0f, false);
    const float nan = std::nanf("");
    RaycastHit hit;
    // A marker value no cast here would produce, to show whether a miss writes to the hit.
    hit.distance = 42.0f;
    EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 0, 0}, 10.0f, hit)) << "zero direction";
    EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, nan, 0}, 10.0f, hit)) << "NaN direction";
    EXPECT_FALSE(Physics::Raycast({nan, -5, 0}, {0, 1, 0}, 10.0f, hit)) << "NaN origin";
    EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, 0.0f, hit)) << "zero length";
    EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, -3.0f, hit)) << "negative length";
    EXPECT_EQ(hit.distance, 42.0f) << "a miss leaves the hit untouched";
    // If the length of the direction counted, a reach of 10 would cover only 0.01 m and miss. The
    // distance of 4 is in world units too, not in multiples of the direction.
    EXPECT_TRUE(Physics::Raycast({0, -5, 0}, {0, 1e-3f, 0}, 10.0f, hit)) << "short directions are normalised";
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(Raycasts, MeshCollidersAreHitFromBelowAndAbove) {
    GameObject& track = GameObject::Create("Track");
    track.transform().setPosition({0, 3, 0});
    MeshCollider& mesh = track.AddComponent<MeshCollider>();
    // Two triangles make a 10 by 10 square. By the right-hand rule they face up, so the rays cast
    // up from below meet their backs, which must count as hits.
    mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    // The point (1, 1) lies on the diagonal that the two triangles share, so a gap along their
    // common edge would show as a miss. The object's height of 3 gives the distance.
    ASSERT_TRUE(Physics::Raycast({1, 0, 1}, {0, 1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider.get(), &mesh);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({1, 0, 1}, {0, 1, 0}, 2.0f, hit));
    EXPECT_FALSE(Physics::Raycast({9, 0, 9}, {0, 1, 0}, 10.0f, hit)) << "beside the mesh";
}

TEST_F(Raycasts, BadMeshesAreRefusedAndKeepTheOldMesh) {
    GameObject& track = GameObject::Create("Track");
    MeshCollider& mesh = track.AddComponent<MeshCollider>();
    // The sound mesh that must outlive the refusals: one triangle.
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
    const float nan = std::nanf("");
    struct Case {
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        const char* message;
    };
    // Each row has a single defect: two indices where three make a triangle, index 3 where 2 is
    // the last, and a NaN coordinate.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "not a whole number of triangles"},
        {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, "past the 3 vertices"},
        {{{0, 0, 0}, {nan, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "vertex 1 is not finite"},
    };
    for (const Case& c : cases) {
        try {
            mesh.SetMesh(c.vertices, c.indices);
            // Reached only if SetMesh returns without throwing. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The message must also name the object, so that a bad mesh can be traced to its
            // owner.
            EXPECT_NE(std::string(e.what()).find("'Track'"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(mesh.triangleCount(), 1);
    // Empty input is accepted, unlike the bad meshes, and replaces the old one. The ray below
    // would have hit the old triangle, since 0.2 + 0.2 is less than 1.
    mesh.SetMesh({}, {});
    EXPECT_FALSE(Physics::Raycast({0.2f, -1, 0.2f}, {0, 1, 0})) << "an empty mesh collides with nothing";
}

TEST_F(Raycasts, ShapesAreSizedByTheirFieldsAndTheObjectsScale) {
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        float expected;
    };
    GameObject& capsule = GameObject::Create("Capsule");
    CapsuleCollider& c = capsule.AddComponent<CapsuleCollider>();
    c.setRadius(0.5f);
    // The height includes the round ends: with direction 2, along z, the capsule spans z = -2 to
    // 2, so a ray from z = -10 meets it after 8. From the side its radius of 0.5 leaves 9.5.
    c.setHeight(4.0f);
    c.setDirection(2);
    GameObject& scaled = Sphere("Scaled", {20, 0, 0}, 0.5f, false);
    // The ray runs along y, where the scale is 1, yet the expected 9 needs a radius of 0.5 * 2 =
    // 1: the largest of the scales sets the radius on every axis.
    scaled.transform().setLocalScale({2, 1, 1});
    GameObject& box = Box("Box", {40, 0, 0}, {2, 4, 2});
    box.transform().setLocalScale({1, 0.5f, 1});
    // Scaled by 0.5 in y, the centre is at 1 and the height is 2, so the box spans y = 0 to 2 and
    // is met after 10. Scaling only the size would give 11, only the centre 9.
    box.GetComponent<BoxCollider>()->setCenter({0, 2, 0});
    const Case cases[] = {
        {"capsule along z, end on", {0, 0, -10}, {0, 0, 1}, 8.0f},
        {"capsule along z, side on", {0, -10, 0}, {0, 1, 0}, 9.5f},
        {"sphere takes the largest scale", {20, -10, 0}, {0, 1, 0}, 9.0f},
        {"box: size and centre scaled", {40, -10, 0}, {0, 1, 0}, 10.0f},
    };
    for (const Case& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(k.origin, k.direction, 20.0f, hit)) << k.what;
        EXPECT_NEAR(hit.distance, k.expected, 5e-3f) << k.what;  // round shapes are cast by GJK
    }
}

TEST_F(Raycasts, CollidersOnChildrenBelongToTheBodyAndMoveWithIt) {
    GameObject& body = Sphere("Body", {0, 0, 0}, 0.5f);
    GameObject& arm = Box("Arm", {3, 0, 0}, {1, 1, 1});
    // The arm has a collider but no body of its own; parenting it makes its shape part of the
    // body's, which the next checks read without a step in between.
    arm.transform().SetParent(&body.transform());
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    rb.setUseGravity(false);
    EXPECT_EQ(arm.GetComponent<BoxCollider>()->attachedRigidbody(), &rb);
    EXPECT_GT(rb.centerOfMass().x, 0.1f) << "the arm pulls the centre of mass its way";
    rb.setVelocity({0, 0, 5});
    Steps(50);  // 5 m along z
    RaycastHit hit;
    // 50 steps at 5 m/s carry the body 5 m along z, so the ray is aimed at where the arm should
    // now be, 3 m to the side of the body.
    ASSERT_TRUE(Physics::Raycast({3, -10, 5}, {0, 1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider.get(), arm.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_NEAR(arm.transform().position().z, 5.0f, 1e-3f);
    EXPECT_NEAR(arm.transform().position().x, 3.0f, 1e-3f) << "no spin from an off-centre mass";
}

TEST_F(Raycasts, SpheresAreMetWhereTheRayEntersThem) {
    // Static and body spheres of radius 1 at y = 4, a box beyond them at y = 8.
    Box("Beyond", {0, 8, 0}, {4, 1, 4});
    Sphere("Still", {0, 4, 0}, 1.0f, false);
    Sphere("Body", {10, 4, 0}, 1.0f);
    struct Case {
        const char* what;
        glm::vec3 from;
        // Zero selects the overload that takes no length, so both overloads run through the same
        // checks.
        float reach;           // 0: an infinite ray
        const char* expected;  // name of the object hit
        float distance;
        glm::vec3 normal;
    };
    // At 0.6 off the centre a unit sphere is entered sqrt(1 - 0.36) = 0.8 below its middle: 4 -
    // 0.8 = 3.2, with normal (0.6, -0.8, 0). Rays that pass the sphere or start inside it go on to
    // the box's lower face at 7.5, which is 3.0 away from y = 4.5 and 2.5 away from y = 5.
    const Case cases[] = {
        {"through the centre", {0, 0, 0}, 10, "Still", 3.0f, {0, -1, 0}},
        {"off the centre", {0.6f, 0, 0}, 10, "Still", 3.2f, {0.6f, -0.8f, 0}},
        {"off the centre, infinite ray", {0.6f, 0, 0}, 0, "Still", 3.2f, {0.6f, -0.8f, 0}},
        {"a body's sphere", {10.6f, 0, 0}, 10, "Body", 3.2f, {0.6f, -0.8f, 0}},
        {"just past its side", {1.01f, 0, 0}, 10, "Beyond", 7.5f, {0, -1, 0}},
        {"from inside it", {0, 4.5f, 0}, 10, "Beyond", 3.0f, {0, -1, 0}},
        {"from its top, leaving it", {0, 5, 0}, 10, "Beyond", 2.5f, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found =
            c.reach > 0 ? Physics::Raycast(c.from, {0, 1, 0}, c.reach, hit) : Physics::Raycast(c.from, {0, 1, 0}, hit);
        // Must stop the test on a miss, because the next line reads hit.collider.
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(hit.point, c.from + glm::vec3(0, c.distance, 0)), 0.0f, 1e-4f);
    }
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 2.99f)) << "short of it";
}

namespace {
// With a start position of 0, rfind tests only the beginning of the name: "TrackLift" passes,
// "Ball" does not.
bool IsTrack(const Collider& c) { return c.gameObject().name().rfind("Track", 0) == 0; }
}  // namespace

// The still pass looks only at colliders no dynamic body carries, whatever lies in front of them,
// so it finds every wanted still collider that Raycast would take as its nearest hit; it sees
// colliders made, moved and destroyed since the last step.
TEST_F(Raycasts, StillColliderOnRayLooksAtStillCollidersOnly) {
    GameObject& track = Box("Track", {0, 6, 0}, {4, 1, 4});
    Sphere("Ball", {0, 3, 0}, 0.5f);  // a dynamic body in front of the track
    // Still but not accepted by IsTrack, so it shows that the predicate is applied.
    Box("Wall", {10, 6, 0}, {2, 1, 2});
    GameObject& lift = Box("TrackLift", {20, 6, 0}, {2, 1, 2});
    // A kinematic body counts as still: only dynamic bodies are left out.
    lift.AddComponent<Rigidbody>().setIsKinematic(true);
    // The name would pass IsTrack, so only its dynamic body can keep it from being found.
    Sphere("TrackBall", {30, 6, 0}, 0.5f);  // a dynamic body is never looked at
    Box("TrackZone", {40, 6, 0}, {2, 1, 2}, true);
    Steps(1);

    struct Case {
        const char* what;
        glm::vec3 from;
        float reach;
        QueryTriggerInteraction triggers;
        bool expected;
    };
    using Q = QueryTriggerInteraction;
    // The boxes at y = 6 have their lower faces at 5.5: a reach of 5 falls short and 10 suffices.
    // From y = 7 the ray starts above the top face at 6.5.
    const std::vector<Case> cases = {
        {"behind a moving body", {0, 0, 0}, 10, Q::UseGlobal, true},
        {"out of reach", {0, 0, 0}, 5, Q::UseGlobal, false},
        {"not wanted", {10, 0, 0}, 10, Q::UseGlobal, false},
        {"kinematic", {20, 0, 0}, 10, Q::UseGlobal, true},
        {"dynamic", {30, 0, 0}, 10, Q::UseGlobal, false},
        {"a trigger", {40, 0, 0}, 10, Q::UseGlobal, true},
        {"a trigger, left out", {40, 0, 0}, 10, Q::Ignore, false},
        {"above it all", {0, 7, 0}, 10, Q::UseGlobal, false},
    };
    auto check = [](const Case& c) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            Physics::StillColliderOnRay(c.from, {0, 1, 0}, c.reach, IsTrack, Physics::DefaultRaycastLayers, c.triggers),
            c.expected);
        RaycastHit hit;
        // The comparison with Raycast goes one way only. If its nearest hit is a wanted collider
        // without a dynamic body, the still pass must have found one; the reverse need not hold,
        // since in the first row Raycast stops at the ball while the track behind it still counts.
        if (Physics::Raycast(c.from, {0, 1, 0}, c.reach, hit, Physics::DefaultRaycastLayers, c.triggers) &&
            IsTrack(*hit.collider) && !(hit.rigidbody && !hit.rigidbody->isKinematic())) {
            EXPECT_TRUE(c.expected) << "Raycast's nearest hit is a wanted still collider";
        }
    };
    for (const Case& c : cases) check(c);

    // Changes come in two groups, before and after the step below, so the query is tested both on
    // what a step has taken in and on what no step has seen yet.
    Destroy(track);
    lift.transform().setPosition({50, 6, 0});
    Box("TrackNew", {60, 6, 0}, {2, 1, 2});  // not stepped yet
    GameObject& slide = Box("TrackSlide", {80, 6, 0}, {2, 1, 2});
    Steps(1);
    Box("TrackNewer", {70, 6, 0}, {2, 1, 2});
    // The step has already seen this box at x = 80, so a query that used the stepped position
    // would fail both slide rows: 80 must be empty and 90 occupied.
    slide.transform().setPosition({90, 6, 0});
    for (const Case& c : std::vector<Case>{{"destroyed", {0, 0, 0}, 10, Q::UseGlobal, false},
                                           {"moved away", {20, 0, 0}, 10, Q::UseGlobal, false},
                                           {"moved here", {50, 0, 0}, 10, Q::UseGlobal, true},
                                           {"made", {60, 0, 0}, 10, Q::UseGlobal, true},
                                           {"made since the step", {70, 0, 0}, 10, Q::UseGlobal, true},
                                           {"moved away since the step", {80, 0, 0}, 10, Q::UseGlobal, false},
                                           {"moved here since the step", {90, 0, 0}, 10, Q::UseGlobal, true}})
        check(c);
    EXPECT_FALSE(Physics::StillColliderOnRay({0, 0, 0}, {0, 0, 0}, 10, IsTrack)) << "a zero direction";
}

// Asking whether a still collider is on a ray must not change the course of the simulation: a
// run that asks it all the time goes through the same states as one that never does.
TEST_F(Raycasts, StillRaysLeaveTheSimulationAsItWas) {
    // Each run starts from a reset engine and builds the same scene in the same order, so `ask` is
    // the only difference between them.
    auto run = [this](bool ask) {
        Engine::Reset();
        Box("Floor", {0, -1, 0}, {12, 1, 12});
        Box("TrackAbove", {0, 12, 0}, {12, 1, 12});
        GameObject& sweeper = Box("Sweeper", {-5, 0.6f, 0}, {1, 1, 6});
        sweeper.AddComponent<Rigidbody>().setIsKinematic(true);
        // Five balls to a layer, eight layers: i = 7 goes to x = 2 * 1.1 - 2.2 = 0, y = 1 + 1.1 =
        // 2.1, z = 0.4. The staggered z makes the pile tumble, so that a small disturbance can
        // grow.
        for (int i = 0; i < 40; ++i)
            Sphere("Ball" + std::to_string(i), {(i % 5) * 1.1f - 2.2f, 1 + (i / 5) * 1.1f, (i % 3) * 0.4f}, 0.5f);
        std::vector<std::uint64_t> states;
        for (int frame = 0; frame < 150; ++frame) {
            // The kinematic box ploughs through the pile at 0.07 m a frame, from x = -5 to about
            // 5.4, which keeps contacts forming and breaking throughout the run.
            sweeper.transform().setPosition({-5 + frame * 0.07f, 0.6f, 0});
            if (ask)
                for (int i = 0; i < 40; i += 3)
                    Physics::StillColliderOnRay({(i % 5) * 1.1f - 2.2f, 0.5f, 0}, {0, 1, 0}, 20, IsTrack);
            Steps(1);
            Digest digest;
            Physics::AddStateTo(digest);
            // One digest per frame rather than one at the end, so that a failure names the frame
            // where the runs part.
            states.push_back(digest.value());
        }
        return states;
    };
    const std::vector<std::uint64_t> quiet = run(false), asking = run(true);
    ASSERT_EQ(quiet.size(), asking.size());
    // Stops at the first difference, since the frames after it would follow from it.
    for (std::size_t frame = 0; frame < quiet.size(); ++frame)
        ASSERT_EQ(quiet[frame], asking[frame]) << "the states part at frame " << frame;
}

TEST_F(Raycasts, TheNearestOfManyAlongTheRayWinsWhateverTheMaskLeavesOut) {
    // A column of spheres and boxes on layers 5 and 6, every 2 m from y = 2 to 80.
    for (int i = 1; i <= 40; ++i) {
        // Boxes and spheres both reach 0.5 from their centres, so object i has its surfaces at 2i
        // - 0.5 and 2i + 0.5 whatever its kind. Spheres with an even i are dynamic, the other
        // objects static.
        GameObject& g = i % 3 == 0 ? Box("B" + std::to_string(i), {0, 2.0f * i, 0}, {1, 1, 1})
                                   : Sphere("S" + std::to_string(i), {0, 2.0f * i, 0}, 0.5f, i % 2 == 0);
        // Layers alternate, so a mask for one layer must pass over every second object.
        g.setLayer(i % 2 == 0 ? 5 : 6);
    }
    struct Case {
        float fromY, dirY;
        int mask;
        float expected;  // distance to the nearest hit, 0 for none
    };
    // From y = 41 upwards on layer 5, the object at 42 is i = 21, odd and so on layer 6; the next,
    // at 44, begins at 43.5, hence 2.5. A mask of -1 has every bit set and takes all layers, while
    // layer 7 holds nothing.
    for (const Case& c :
         {Case{0, 1, -1, 1.5f}, Case{0, 1, 1 << 5, 3.5f}, Case{0, 1, 1 << 6, 1.5f}, Case{81, -1, -1, 0.5f},
          Case{81, -1, 1 << 6, 2.5f}, Case{41, 1, 1 << 5, 2.5f}, Case{41, -1, 1 << 6, 2.5f}, Case{0, 1, 1 << 7, 0}}) {
        SCOPED_TRACE(testing::Message() << "from y " << c.fromY << " dir " << c.dirY << " mask " << c.mask);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, c.fromY, 0}, {0, c.dirY, 0}, 200.0f, hit, c.mask);
        // An expected distance of 0 stands for a miss, so it has to agree with `found` before the
        // distance is compared.
        ASSERT_EQ(found, c.expected > 0);
        if (found) {
            EXPECT_NEAR(hit.distance, c.expected, 1e-4f);
        }
    }
}
