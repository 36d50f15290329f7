// The collider components and the Bullet shapes built from them.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/backend/Convert.h"
#include "platform/physics/backend/World.h"
#include "platform/scenes/Reflection.h"

// Holds the collider components' settings and turns them into Bullet shapes. Setters check a
// value, store it and call ShapeChanged, which only marks a collider that is registered with the
// world; the next Flush calls BuildCollider, which reads the stored values and the object's scale
// and makes a fresh shape. Outside the world a change is just stored and read when the collider
// joins. Non-finite input to a setter is logged and the old value kept, whereas SetMesh and the
// checks on loaded data throw.
BALLCHAIN_COMPONENT(BoxCollider);
BALLCHAIN_COMPONENT(SphereCollider);
BALLCHAIN_COMPONENT(CapsuleCollider);
BALLCHAIN_COMPONENT(MeshCollider);

namespace {
constexpr float kMinExtent = 1e-4f;  // Bullet's shapes need some thickness

// Negative sizes count as positive and zero gets a little thickness: -0.5 gives 0.5, 0 gives
// 0.0001.
float Extent(float v) { return std::max(std::abs(v), kMinExtent); }

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

// ---- Collider ----------------------------------------------------------------------------------

Collider::Collider() = default;

// Takes a collider that is still registered out of the world. The derived part is already
// destroyed here, so RemoveCollider must not rely on it.
Collider::~Collider() {
    if (state_) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(*this); }

void Collider::ShapeChanged() {
    if (state_) PhysicsWorld::Get().MarkCollider(*state_);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::setCenter(const glm::vec3& local) {
    if (!bt::Finite(local)) {
        Log::Error(describe() + ": the centre must be finite; it stays as it was");
        return;
    }
    if (local == center_) return;
    center_ = local;
    ShapeChanged();
}

// The shape stays the same, but friction is copied to the Bullet object or body when that is set
// up, so the collider has to be attached again. Negative values become 0.
void Collider::setFriction(float friction) {
    if (!Finite(friction)) return Log::Error(describe() + ": friction must be finite");
    friction_ = std::max(friction, 0.0f);
    ShapeChanged();
}

void Collider::setBounciness(float bounciness) {
    if (!Finite(bounciness)) return Log::Error(describe() + ": bounciness must be finite");
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    ShapeChanged();
}

// In the world the answer comes from the last attach, so pending changes are flushed first. It is
// then null for a non-convex mesh left out of a dynamic body, even though a Rigidbody sits above
// it.
Rigidbody* Collider::attachedRigidbody() const {
    if (state_) {
        PhysicsWorld::Get().Flush();
        return state_->body ? state_->body->owner : nullptr;
    }
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// ---- the shapes --------------------------------------------------------------------------------

BoxCollider::BoxCollider() = default;
void BoxCollider::Reflect(Fields<BoxCollider>& f) {
    ReflectCommon(f);
    f.Field("size", &BoxCollider::size_);
}
void BoxCollider::setSize(const glm::vec3& size) {
    if (!bt::Finite(size)) return Log::Error(describe() + ": size must be finite; it stays as it was");
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

SphereCollider::SphereCollider() = default;
void SphereCollider::Reflect(Fields<SphereCollider>& f) {
    ReflectCommon(f);
    f.Field("radius", &SphereCollider::radius_);
}
// The negated comparison also catches NaN, which fails every >=; Finite is there for infinity.
void SphereCollider::ValidateLoaded() const {
    if (!(radius_ >= 0.0f) || !Finite(radius_)) throw FieldError("radius", "must be a number of 0 or more");
}
void SphereCollider::setRadius(float radius) {
    if (!Finite(radius)) return Log::Error(describe() + ": radius must be finite; it stays as it was");
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

CapsuleCollider::CapsuleCollider() = default;
void CapsuleCollider::Reflect(Fields<CapsuleCollider>& f) {
    ReflectCommon(f);
    f.Field("radius", &CapsuleCollider::radius_).Field("height", &CapsuleCollider::height_);
    f.Field("direction", &CapsuleCollider::direction_);
}
void CapsuleCollider::ValidateLoaded() const {
    if (!(radius_ >= 0.0f) || !Finite(radius_)) throw FieldError("radius", "must be a number of 0 or more");
    if (!(height_ >= 0.0f) || !Finite(height_)) throw FieldError("height", "must be a number of 0 or more");
}
void CapsuleCollider::setRadius(float radius) {
    if (!Finite(radius)) return Log::Error(describe() + ": radius must be finite; it stays as it was");
    radius_ = radius;
    ShapeChanged();
}
// The height is the whole length, caps included; BuildCollider takes the caps off.
void CapsuleCollider::setHeight(float height) {
    if (!Finite(height)) return Log::Error(describe() + ": height must be finite; it stays as it was");
    height_ = height;
    ShapeChanged();
}
// BuildCollider picks scale components with this value, so it has to stay within 0 to 2.
void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2)
        return Log::Error(describe() + ": direction must be 0 (x), 1 (y) or 2 (z), not " + std::to_string(axis));
    direction_ = axis;
    ShapeChanged();
}

// vertices(), indices() and triangleCount() dereference mesh_ unchecked, so it starts as an empty
// mesh and not as null.
MeshCollider::MeshCollider() : mesh_(std::make_shared<Mesh>()) {}
MeshCollider::~MeshCollider() = default;
void MeshCollider::Reflect(Fields<MeshCollider>& f) {
    ReflectCommon(f);
    f.Field("convex", &MeshCollider::convex_);
    f.Field("mesh", &MeshCollider::mesh_, Visibility::Hidden);
}
void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    const std::string who = "MeshCollider on " + gameObject().describe();
    if (indices.size() % 3 != 0)
        throw std::invalid_argument(who + ": " + std::to_string(indices.size()) +
                                    " indices is not a whole number of triangles");
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (!bt::Finite(vertices[i]))
            throw std::invalid_argument(who + ": vertex " + std::to_string(i) + " is not finite");
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            throw std::invalid_argument(who + ": index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                                        ") is past the " + std::to_string(vertices.size()) + " vertices");
    // A new Mesh and no edit in place: copies of this collider share the old one, and a Bullet
    // triangle shape already built reads its arrays until a flush replaces it.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = std::move(vertices);
    mesh->indices = std::move(indices);
    mesh_ = std::move(mesh);
    ShapeChanged();
}

// Leaves s.shape empty when the scale is not finite or the mesh has no triangles; AttachCollider
// then keeps the collider out of the world.
void PhysicsWorld::BuildCollider(ColliderState& s) {
    // The body it left is rebuilt later in this flush; until then it may still point at the old
    // shape, so that shape is freed at the end of the flush.
    if (s.shape) retiredShapes_.push_back(std::move(s.shape));
    // The retired shape still points at its index array, and that at the mesh data, so both have
    // to last as long.
    if (s.meshData) retiredMeshes_.push_back(std::move(s.meshData));
    if (s.keepAlive) retiredData_.push_back(std::move(s.keepAlive));
    const Collider& c = *s.owner;
    const glm::vec3 scale = glm::abs(c.transform().lossyScale());
    s.builtScale = scale;
    s.seenVersion = c.transform().hierarchyVersion();
    if (!bt::Finite(scale)) {
        Log::Error(c.describe() + ": the object's scale is not finite; the collider collides with nothing");
        return;
    }
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        // Bullet takes half extents: size (2, 1, 1) at scale (1, 3, 1) gives (1, 1.5, 0.5).
        const glm::vec3 half = box->size() * scale * 0.5f;
        s.shape = std::make_unique<btBoxShape>(btVector3(Extent(half.x), Extent(half.y), Extent(half.z)));
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        const float r = Extent(sphere->radius() * std::max({scale.x, scale.y, scale.z}));
        s.shape = std::make_unique<btSphereShape>(r);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        const int axis = capsule->direction();
        // The two axes across the capsule; for direction 1 they are z and x.
        const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        const float r = Extent(capsule->radius() * across);
        // Bullet wants the distance between the cap centres: height 2 and radius 0.5 at scale 1
        // give 1, while height 0.5 would give -0.5 and becomes 0, a sphere.
        const float length = std::max(std::abs(capsule->height()) * scale[axis] - 2.0f * r, 0.0f);
        if (axis == 0)
            s.shape = std::make_unique<btCapsuleShapeX>(r, length);
        else if (axis == 2)
            s.shape = std::make_unique<btCapsuleShapeZ>(r, length);
        else
            s.shape = std::make_unique<btCapsuleShape>(r, length);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        auto data = mesh->mesh_;
        if (data->indices.empty()) return;  // an empty mesh collides with nothing
        if (mesh->convex()) {
            auto hull = std::make_unique<btConvexHullShape>();
            // The scale goes into the points, which the hull copies. Passing false puts off the
            // bounds, worked out once after the last point.
            for (const glm::vec3& v : data->vertices) hull->addPoint(bt::V(v * scale), false);
            hull->recalcLocalAabb();
            s.shape = std::move(hull);
        } else {
            // Bullet reads the shared mesh in place through these pointers, so the strides must
            // match its layout: three 4-byte indices make 12 bytes a triangle.
            btIndexedMesh part;
            part.m_numTriangles = int(data->indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
            part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
            part.m_numVertices = int(data->vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
            part.m_vertexStride = sizeof(glm::vec3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            auto array = std::make_unique<btTriangleIndexVertexArray>();
            array->addIndexedMesh(part, PHY_INTEGER);
            auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
            // Scaling the shape and not the vertices lets colliders of different scale share one
            // mesh.
            shape->setLocalScaling(bt::V(scale));
            // Neither the shape nor the array owns what it points at; keepAlive holds this mesh
            // even after SetMesh gives the component another.
            s.meshData = std::move(array);
            s.shape = std::move(shape);
            s.keepAlive = data;
        }
    }
}
