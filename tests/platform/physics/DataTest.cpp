// Physics components read from data files: joint drives and limits, motions, bad values.
#include "PhysicsFixture.h"
#include "platform/scenes/Reflection.h"

namespace {
// The codecs of these values need no lookups.
struct NoLookups final : ReadContext {
    GameObject* FindPath(const std::string&) override { return nullptr; }
    // Template and Asset return references and have nothing to refer to, so a codec that asks for
    // one fails the test with the name it wanted.
    GameObject& Template(const std::string& name) override { throw DataError("no template " + name); }
    DataAsset& Asset(const std::string& name) override { throw DataError("no asset " + name); }
    // Runs the work at once, as there is no later stage here that would do it.
    void Defer(std::function<void()> resolve) override { resolve(); }
};

// Reads through the registered field, the way stored data reaches a component. Both names must be
// registered, because the results of Find are used directly.
void ReadField(ConfigurableJoint& joint, const char* field, const Json& value) {
    NoLookups ctx;
    TypeRegistry::Find("ConfigurableJoint")->Find(field)->read(joint, value, ctx);
}
}  // namespace

using PhysicsData = PhysicsTest;

TEST_F(PhysicsData, JointFieldsReadFromTheirStoredForms) {
    ConfigurableJoint& joint = GameObject::Create("Ball").AddComponent<ConfigurableJoint>();
    ReadField(joint, "yDrive", Json::parse(R"({"positionSpring": 200, "maximumForce": 3.4028235e38})"));
    ReadField(joint, "zMotion", "Limited");
    ReadField(joint, "linearLimit", Json::parse(R"({"limit": 0.5})"));
    // JSON has no literal for infinity, so it is stored as a string.
    ReadField(joint, "breakForce", "Infinity");
    // The damper was not given and is expected to be 0.
    EXPECT_EQ(joint.yDrive(), (JointDrive{200.0f, 0.0f, 3.4028235e38f}));
    EXPECT_EQ(joint.zMotion(), ConfigurableJointMotion::Limited);
    EXPECT_EQ(joint.linearLimit().limit, 0.5f);
    EXPECT_TRUE(std::isinf(joint.breakForce()));
    const TypeInfo& type = *TypeRegistry::Find("ConfigurableJoint");
    // Writing gives all three keys, also the one left out on reading. The force is the same float,
    // printed with the digits of a double.
    EXPECT_EQ(
        type.Find("yDrive")->write(joint),
        Json::parse(R"({"positionSpring": 200.0, "positionDamper": 0.0, "maximumForce": 3.4028234663852886e38})"));
}

TEST_F(PhysicsData, BadJointValuesAreRefusedWithTheReason) {
    ConfigurableJoint& joint = GameObject::Create("Ball").AddComponent<ConfigurableJoint>();
    struct Case {
        const char* field;
        const char* json;
        const char* message;
    };
    // A misspelt key, a wrong type inside and in place of the object, an unknown name and a list
    // for a number. The message is matched only in part.
    const Case cases[] = {
        {"yDrive", R"({"spring": 200})", "unknown key 'spring' in a joint drive"},
        {"yDrive", R"({"positionSpring": "stiff"})", "positionSpring"},
        {"yDrive", "200", "joint drive object"},
        {"xMotion", R"("Loose")", "one of Locked Limited Free"},
        {"linearLimit", R"({"limit": [1]})", "limit"},
    };
    for (const Case& c : cases) {
        try {
            ReadField(joint, c.field, Json::parse(c.json));
            // Reached only when nothing was thrown; the remaining cases still run.
            ADD_FAILURE() << c.field << " accepted " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(joint.yDrive(), JointDrive{}) << "a refused value leaves the field as it was";
}

TEST_F(PhysicsData, UnusableStoredBodyValuesAreMadeSafeWhenTheBodyStarts) {
    LogCapture log;
    GameObject& ball = GameObject::Create("Ball");
    // Kept inactive so that the stored values are in place before the components start, as when an
    // object is loaded.
    ball.SetActive(false);
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    NoLookups ctx;
    const TypeInfo& type = *TypeRegistry::Find("Rigidbody");
    type.Find("mass")->read(rb, 0.0, ctx);
    type.Find("drag")->read(rb, -3.0, ctx);
    ConfigurableJoint& joint = ball.AddComponent<ConfigurableJoint>();
    ReadField(joint, "zDrive", Json::parse(R"({"positionSpring": -5})"));
    ball.SetActive(true);
    EXPECT_GT(rb.mass(), 0.0f);
    // A drag of -3 would divide the velocity by 0.94 each step and so speed the body up without
    // end.
    EXPECT_EQ(rb.drag(), 0.0f);
    EXPECT_EQ(joint.zDrive().positionSpring, 0.0f);
    EXPECT_TRUE(log.Contains("mass")) << log.Text();
    // Stepping shows that the corrected values, and not the stored ones, are what the simulation
    // uses.
    Steps(5);
    EXPECT_EQ(Physics::Inspect().nonFiniteBodies, 0u);
}
