// Trigger and collision pairs found after each step, and the notices they raise.
#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/Convert.h"
#include "platform/physics/backend/World.h"
#include "platform/scenes/SceneObjects.h"

namespace {
constexpr float kTouchDistance = 1e-3f;  // points closer than this count as touching

// A point touches when it is (nearly) closed, or when the solver pushed on it this step: Bullet
// stops bodies on contacts that are still a little apart, before they would meet.
bool Touching(const btManifoldPoint& pt) { return pt.getDistance() <= kTouchDistance || pt.getAppliedImpulse() > 0; }

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// The collider a contact point belongs to: an object's own collider, or the part of a body
// that the compound child index names.
ColliderState* Resolve(const ObjectTag* tag, int childIndex) {
    if (tag->collider && !tag->collider->body) return tag->collider;
    if (tag->collider && tag->trigger) return tag->collider;
    const BodyState* body = tag->body;
    if (!body || body->solids.empty()) return nullptr;
    if (body->solids.size() == 1) return body->solids[0];
    if (childIndex >= 0 && childIndex < int(body->solids.size())) return body->solids[std::size_t(childIndex)];
    return body->solids[0];
}

// Separating-axis test of a triangle against a box centred at the origin with half sizes `h`
// (the triangle in the box's own frame): box axes, the triangle's normal, and the nine edge
// cross products.
bool TriangleTouchesBox(const btVector3 v[3], const btVector3& h) {
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar lo = std::min({v[0][axis], v[1][axis], v[2][axis]});
        const btScalar hi = std::max({v[0][axis], v[1][axis], v[2][axis]});
        if (lo > h[axis] || hi < -h[axis]) return false;
    }
    const btVector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    auto separates = [&](const btVector3& axis) {
        if (axis.length2() < btScalar(1e-12)) return false;
        const btScalar p0 = axis.dot(v[0]), p1 = axis.dot(v[1]), p2 = axis.dot(v[2]);
        const btScalar r = h.x() * btFabs(axis.x()) + h.y() * btFabs(axis.y()) + h.z() * btFabs(axis.z());
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    if (separates(e[0].cross(e[1]))) return false;
    const btVector3 boxAxes[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    for (const btVector3& edge : e)
        for (const btVector3& axis : boxAxes)
            if (separates(edge.cross(axis))) return false;
    return true;
}

// Whether any triangle of a static mesh touches a box trigger. Triggers need only a yes or no,
// and Bullet's general path builds a contact manifold per triangle, which made a long trigger
// against a curved track cost more than all the balls of the chain.
struct BoxTouchCallback final : btTriangleCallback {
    btTransform meshToBox;
    btVector3 half;
    bool touching = false;
    void processTriangle(btVector3* triangle, int, int) override {
        if (touching) return;
        const btVector3 v[3] = {meshToBox * triangle[0], meshToBox * triangle[1], meshToBox * triangle[2]};
        touching = TriangleTouchesBox(v, half);
    }
};

bool BoxTouchesMesh(const btCollisionObject& box, const btCollisionObject& mesh) {
    const auto& boxShape = static_cast<const btBoxShape&>(*box.getCollisionShape());
    auto& meshShape = const_cast<btConcaveShape&>(static_cast<const btConcaveShape&>(*mesh.getCollisionShape()));
    BoxTouchCallback callback;
    callback.half = boxShape.getHalfExtentsWithMargin();
    callback.meshToBox = box.getWorldTransform().inverse() * mesh.getWorldTransform();
    // The box's bounds in the mesh's frame pick the triangles worth testing.
    const btTransform boxToMesh = callback.meshToBox.inverse();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 local((corner & 1) ? callback.half.x() : -callback.half.x(),
                              (corner & 2) ? callback.half.y() : -callback.half.y(),
                              (corner & 4) ? callback.half.z() : -callback.half.z());
        const btVector3 p = boxToMesh * local;
        lo.setMin(p);
        hi.setMax(p);
    }
    meshShape.processAllTriangles(&callback, lo, hi);
    return callback.touching;
}

// A box trigger against a static triangle mesh (at unit scale), the pair the quick test handles.
bool IsBoxTriggerOnStaticMesh(const btCollisionObject& trigger, const btCollisionObject& other) {
    const ObjectTag* t = TagOf(&trigger);
    const ObjectTag* o = TagOf(&other);
    return t && o && t->trigger && !o->trigger && !o->body &&
           trigger.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
           other.getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
           other.getCollisionShape()->getLocalScaling() == btVector3(1, 1, 1);
}

// Whether a sphere touches a box trigger: the nearest point of the box to the sphere's centre
// lies within its radius. The general path runs GJK and EPA for every ball inside the chain's
// volume on every step.
bool SphereTouchesBox(const btCollisionObject& box, const btCollisionObject& sphere) {
    const btVector3 half = static_cast<const btBoxShape&>(*box.getCollisionShape()).getHalfExtentsWithMargin();
    const btScalar radius = static_cast<const btSphereShape&>(*sphere.getCollisionShape()).getRadius();
    const btVector3 centre = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    btVector3 nearest = centre;
    nearest.setMax(-half);
    nearest.setMin(half);
    const btScalar reach = radius + kTouchDistance;
    return (centre - nearest).length2() <= reach * reach;
}

bool IsBoxTrigger(const btCollisionObject& o) {
    const ObjectTag* t = TagOf(&o);
    return t && t->trigger && o.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// A box trigger and a plain sphere (at unit shape scale), the other pair with a quick test.
bool IsBoxTriggerOnSphere(const btCollisionObject& trigger, const btCollisionObject& other) {
    return IsBoxTrigger(trigger) && TagOf(&other) &&
           other.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
           other.getCollisionShape()->getLocalScaling() == btVector3(1, 1, 1);
}

glm::vec3 BodyVelocity(const ColliderState* c) {
    if (!c->body || !c->body->inWorld) return glm::vec3(0.0f);
    return bt::V(c->body->velocityBeforeStep);
}
}  // namespace

GameObject& Collision::gameObject() const { return collider->gameObject(); }

void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool boxOnMeshA = IsBoxTriggerOnStaticMesh(*a, *b);
    if (boxOnMeshA || IsBoxTriggerOnStaticMesh(*b, *a)) {
        if (boxOnMeshA ? BoxTouchesMesh(*a, *b) : BoxTouchesMesh(*b, *a))
            PhysicsWorld::Get().RecordTriggerTouch(*a, *b);
        return;
    }
    const bool boxOnSphereA = IsBoxTriggerOnSphere(*a, *b);
    if (boxOnSphereA || IsBoxTriggerOnSphere(*b, *a)) {
        if (boxOnSphereA ? SphereTouchesBox(*a, *b) : SphereTouchesBox(*b, *a))
            PhysicsWorld::Get().RecordTriggerTouch(*a, *b);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    const int noResponse = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!pair.m_algorithm || !((a->getCollisionFlags() | b->getCollisionFlags()) & noResponse)) return;
    static btManifoldArray manifolds;  // room kept between pairs; resize(0) keeps it, clear() would not
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    PhysicsWorld& world = PhysicsWorld::Get();
    for (int i = 0; i < manifolds.size(); ++i) {
        world.RecordTriggerTouches(*manifolds[i]);
        manifolds[i]->clearManifold();  // found again from scratch next step
    }
}

void PhysicsWorld::AddTouch(ColliderState* c0, ColliderState* c1, const btPersistentManifold* m, bool trigger) {
    if (!c0 || !c1 || c0 == c1) return;
    // Order a pair by the colliders' ids, not their addresses, so notices come in the same order
    // on every run.
    const bool swap = c1->owner->instanceId() < c0->owner->instanceId();
    const PairKey key{swap ? c1 : c0, swap ? c0 : c1};
    auto& list = trigger ? nextTriggerList_ : nextCollisionList_;
    auto& table = trigger ? nextTriggers_ : nextCollisions_;
    if (table.Insert(key)) list.push_back(Touch{key.a == c0 ? c0 : c1, key.a == c0 ? c1 : c0, m, !swap});
}

void PhysicsWorld::RecordTriggerTouch(const btCollisionObject& a, const btCollisionObject& b) {
    AddTouch(Resolve(TagOf(&a), 0), Resolve(TagOf(&b), 0), nullptr, true);
}

void PhysicsWorld::RecordTriggerTouches(const btPersistentManifold& m) {
    const ObjectTag* t0 = TagOf(m.getBody0());
    const ObjectTag* t1 = TagOf(m.getBody1());
    if (!t0 || !t1) return;
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& pt = m.getContactPoint(p);
        if (pt.getDistance() <= kTouchDistance)
            AddTouch(Resolve(t0, pt.m_index0), Resolve(t1, pt.m_index1), nullptr, true);
    }
}

void PhysicsWorld::StartContacts() {
    nextTriggerList_.clear();
    nextCollisionList_.clear();
    nextTriggers_.Clear();
    nextCollisions_.Clear();
}

void PhysicsWorld::FindContacts() {
    // Trigger overlaps were recorded during the step; the manifolds left hold solid contacts.
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjectTag* t0 = TagOf(m->getBody0());
        const ObjectTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1 || t0->trigger || t1->trigger) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (Touching(pt)) AddTouch(Resolve(t0, pt.m_index0), Resolve(t1, pt.m_index1), m, false);
        }
    }

    for (const Touch& t : nextTriggerList_) {
        if (triggerPairs_.Contains(PairKey{t.a, t.b})) continue;
        QueueToObjects(Notice::TriggerEnter, *t.a->owner, *t.b->owner, nullptr);
        QueueToObjects(Notice::TriggerEnter, *t.b->owner, *t.a->owner, nullptr);
    }
    // Pairs with a collider removed since the last step end without a notice.
    for (const Touch& t : triggerList_) {
        if (t.a->gone || t.b->gone || nextTriggers_.Contains(PairKey{t.a, t.b})) continue;
        QueueToObjects(Notice::TriggerExit, *t.a->owner, *t.b->owner, nullptr);
        QueueToObjects(Notice::TriggerExit, *t.b->owner, *t.a->owner, nullptr);
    }
    for (const Touch& t : nextCollisionList_) {
        if (collisionPairs_.Contains(PairKey{t.a, t.b})) continue;
        for (int side = 0; side < 2; ++side) {
            ColliderState* self = side == 0 ? t.a : t.b;
            ColliderState* other = side == 0 ? t.b : t.a;
            const bool selfIsBody0 = side == 0 ? t.aIsBody0 : !t.aIsBody0;
            Collision c;
            c.collider = other->owner;
            if (other->body) c.rigidbody = other->body->owner;
            c.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
            const auto first = static_cast<std::uint32_t>(noticeContacts_.size());
            for (int p = 0; p < t.manifold->getNumContacts(); ++p) {
                const btManifoldPoint& pt = t.manifold->getContactPoint(p);
                if (!Touching(pt)) continue;
                ContactPoint cp;
                cp.point = bt::V(selfIsBody0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
                // Bullet's normal points from body 1 toward body 0.
                cp.normal = bt::V(selfIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
                cp.separation = pt.getDistance();
                cp.thisCollider = self->owner;
                cp.otherCollider = other->owner;
                noticeContacts_.push_back(cp);
            }
            const auto count = static_cast<std::uint32_t>(noticeContacts_.size()) - first;
            QueueToObjects(Notice::CollisionEnter, *self->owner, *other->owner, &c, first, count);
        }
    }
    triggerList_.swap(nextTriggerList_);
    collisionList_.swap(nextCollisionList_);
    triggerPairs_.swap(nextTriggers_);
    collisionPairs_.swap(nextCollisions_);
    goneColliders_.clear();  // no list names them any more
}

// A notice goes to the receiving collider's object and, when that collider is a part of a body
// on another object, to the body's object as well.
void PhysicsWorld::QueueToObjects(Notice::Kind kind, Collider& receiver, Collider& other, const Collision* collision,
                                  std::uint32_t firstContact, std::uint32_t contactCount) {
    auto queue = [&](GameObject& target) {
        Notice n{kind,
                 Ref<GameObject>(target),
                 Ref<Collider>(other),
                 collision ? *collision : Collision{},
                 0.0f,
                 {},
                 firstContact,
                 contactCount};
        notices_.push_back(std::move(n));
    };
    queue(receiver.gameObject());
    const ColliderState* s = receiver.state_;
    if (s && s->body && &s->body->owner->gameObject() != &receiver.gameObject()) queue(s->body->owner->gameObject());
}

void PhysicsWorld::Deliver() {
    // Two lists of notices take turns, so that queueing and delivering reuse their room. A
    // handler may step the world and deliver again: that delivery takes lists of its own.
    std::vector<Notice> pending = std::move(notices_);
    notices_ = std::move(spareNotices_);
    notices_.clear();
    std::vector<ContactPoint> contacts = std::move(noticeContacts_);
    noticeContacts_ = std::move(spareContacts_);
    noticeContacts_.clear();
    std::vector<Ref<Component>> receivers = std::move(spareReceivers_);
    Collision collision = std::move(spareCollision_);
    for (Notice& n : pending) {
        GameObject* target = n.target.get();
        if (target) {
            receivers.clear();
            for (const auto& c : target->components()) receivers.emplace_back(c.get());
            if (n.kind == Notice::CollisionEnter && n.other) {
                // Handlers get the points in one reused list (the notice is transient), filled
                // once for all of them: they see it as const.
                collision.collider = n.collision.collider;
                collision.rigidbody = n.collision.rigidbody;
                collision.relativeVelocity = n.collision.relativeVelocity;
                collision.contacts.assign(contacts.begin() + n.firstContact,
                                          contacts.begin() + n.firstContact + n.contactCount);
            }
            for (const Ref<Component>& ref : receivers) {
                Component* c = ref.get();
                if (!c || !c->isActiveAndEnabled()) continue;
                switch (n.kind) {
                    case Notice::TriggerEnter:
                        if (Collider* other = n.other.get())
                            Engine::Guard(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*other); });
                        break;
                    case Notice::TriggerExit:
                        if (Collider* other = n.other.get())
                            Engine::Guard(c, "OnTriggerExit", [&] { c->OnTriggerExit(*other); });
                        break;
                    case Notice::CollisionEnter:
                        if (!n.other) break;
                        Engine::Guard(c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
                        break;
                    case Notice::JointBreak:
                        Engine::Guard(c, "OnJointBreak", [&] { c->OnJointBreak(n.force); });
                        break;
                }
            }
        }
        // The broken joint goes once its object has heard of it.
        if (n.kind == Notice::JointBreak)
            if (ConfigurableJoint* joint = n.joint.get()) DestroyImmediate(*joint);
    }
    pending.clear();
    spareNotices_ = std::move(pending);
    contacts.clear();
    spareContacts_ = std::move(contacts);
    collision.contacts.clear();
    spareCollision_ = std::move(collision);
    receivers.clear();
    spareReceivers_ = std::move(receivers);
}
