/*
 * Gives physics tests an engine reset before and after each test, builders for simple colliders,
 * and fixed steps to advance the simulation. A test builds its objects, attaches recorders, then
 * calls Steps; the notices raised meanwhile pile up in the recorders in order of arrival, ready to
 * be compared as strings. A recorder must be attached before the step of interest, since it hears
 * nothing from earlier ones.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

/// Records every physics notice its object receives, as "Enter:<other>", "Exit:<other>",
/// "Collision:<other>" and "Break".
class NoticeRecorder final : public Component {
public:
    std::vector<std::string> notices;
    // Grows only with "Collision:" notices, so its indices match those of `notices` only while no
    // other kind has arrived.
    std::vector<Collision> collisions;
    float lastBreakForce = 0.0f;

protected:
    void OnTriggerEnter(Collider& other) override { notices.push_back("Enter:" + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { notices.push_back("Exit:" + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        notices.push_back("Collision:" + c.gameObject().name());
        collisions.push_back(c);
    }
    void OnJointBreak(float force) override {
        notices.push_back("Break");
        lastBreakForce = force;
    }
};

/// A clean engine per test, with helpers that build bodies and run fixed steps.
class PhysicsTest : public ::testing::Test {
protected:
    // Seconds per step: 50 steps make one second.
    static constexpr float kDt = 0.02f;

    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    /// One engine frame per physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kDt);
    }

    GameObject& Sphere(const std::string& name, const glm::vec3& at, float radius = 0.5f, bool body = true) {
        GameObject& g = GameObject::Create(name);
        g.transform().setPosition(at);
        g.AddComponent<SphereCollider>().setRadius(radius);
        // Without a body the sphere is a static collider.
        if (body) g.AddComponent<Rigidbody>();
        return g;
    }

    GameObject& Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false) {
        GameObject& g = GameObject::Create(name);
        g.transform().setPosition(at);
        BoxCollider& box = g.AddComponent<BoxCollider>();
        // Full edge lengths, not half extents: a height of 1 puts the top 0.5 above the centre.
        box.setSize(size);
        box.setIsTrigger(trigger);
        return g;
    }

    static NoticeRecorder& Record(GameObject& g) { return g.AddComponent<NoticeRecorder>(); }
};
