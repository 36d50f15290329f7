// How objects enter Bullet's broadphase: with the bounds of their first step, and in batches in
// an order that keeps the tree shallow.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <functional>

#include "platform/physics/backend/World.h"

void SweepingWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    // Bullet's own entry, up to the proxy.
    object->setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(object);
    if (holdingProxies_) {
        heldProxies_.push_back({object, group, mask});
        return;
    }
    CreateProxy(*object, group, mask);
}

btDbvtVolume StepBounds(const btCollisionObject& object, btScalar extra) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btScalar reach = gContactBreakingThreshold + extra;
    const btVector3 grow(reach, reach, reach);
    return btDbvtVolume::FromMM(min - grow, max + grow);
}

void SweepingWorld::CreateProxy(btCollisionObject& object, int group, int mask) {
    // The bounds a step gives the object, grown by the margin the tree adds when a step moves a
    // leaf: the first step then finds the leaf holding the object and leaves the tree as it is.
    // Entered with its bare box, every object would be taken out of the tree and put back, and
    // its pairs looked for again, on that step.
    const btDbvtVolume bounds = StepBounds(object, gDbvtMargin);
    object.setBroadphaseHandle(getBroadphase()->createProxy(
        bounds.Mins(), bounds.Maxs(), object.getCollisionShape()->getShapeType(), &object, group, mask, m_dispatcher1));
    NoteComingOrGoing(object);
}

namespace {
// Adds a pair for each leaf the object's leaf overlaps whose object `before` says came first.
template <class Before>
struct PairFinder final : btDbvt::ICollide {
    PairFinder(btDbvtBroadphase& broadphase, btDbvtProxy& proxy, const Before& before)
        : broadphase(broadphase), proxy(proxy), before(before) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != &proxy && before(*other)) broadphase.m_paircache->addOverlappingPair(&proxy, other);
    }
    btDbvtBroadphase& broadphase;
    btDbvtProxy& proxy;
    const Before& before;
};

// Adds the pairs of the object's leaf with the leaves it overlaps whose proxy `before` accepts.
template <class Before>
void FindPairs(btDbvtBroadphase& broadphase, btCollisionObject& object, const Before& before) {
    auto& proxy = *static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    PairFinder<Before> finder(broadphase, proxy, before);
    const btDbvtVolume volume = proxy.leaf->volume;
    for (btDbvt& tree : {std::ref(broadphase.m_sets[btDbvtBroadphase::FIXED_SET]),
                         std::ref(broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET])})
        tree.collideTV(tree.m_root, volume, finder);
}
}  // namespace

void SweepingWorld::CreateHeldProxies() {
    holdingProxies_ = false;
    if (heldProxies_.empty()) return;
    // An object can leave again, or leave and come back, before its proxy is made: only those
    // still in the world enter, each once, with the filter of its last arrival, in the order of
    // their last arrivals.
    std::vector<std::size_t>& held = heldOrder_;
    held.clear();
    for (std::size_t i = 0; i < heldProxies_.size(); ++i) {
        const btCollisionObject* object = heldProxies_[i].object;
        const int place = object->getWorldArrayIndex();
        if (place >= 0 && place < m_collisionObjects.size() && m_collisionObjects[place] == object) held.push_back(i);
    }
    const auto object = [&](std::size_t i) { return heldProxies_[i].object; };
    std::sort(held.begin(), held.end(), [&](std::size_t a, std::size_t b) {
        return object(a) != object(b) ? std::less<>()(object(a), object(b)) : a > b;
    });
    held.erase(
        std::unique(held.begin(), held.end(), [&](std::size_t a, std::size_t b) { return object(a) == object(b); }),
        held.end());
    std::sort(held.begin(), held.end());

    // Leaves go in spread over the batch, without looking for pairs. The pairs are then looked
    // for in arrival order, each object pairing with those before it, as a step finds them when
    // it moves the objects' leaves one by one: the pair list (and the contacts made from it)
    // runs through the objects in order, not in the scattered order of the tree.
    auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
    const int firstId = broadphase.m_gid + 1;  // the proxies made below are numbered on from here
    std::vector<int>& rankById = rankById_;    // arrival rank of each, by number
    rankById.clear();
    broadphase.m_deferedcollide = true;
    const std::size_t count = held.size();
    int bits = 0;
    while ((std::size_t{1} << bits) < count) ++bits;
    for (std::size_t k = 0; k < (std::size_t{1} << bits); ++k) {
        std::size_t rank = 0;
        for (int b = 0; b < bits; ++b)
            if (k >> b & 1) rank |= std::size_t{1} << (bits - 1 - b);
        if (rank >= count) continue;
        const HeldProxy& h = heldProxies_[held[rank]];
        CreateProxy(*h.object, h.group, h.mask);
        rankById.push_back(int(rank));
    }
    broadphase.m_deferedcollide = false;
    for (std::size_t rank = 0; rank < count; ++rank)
        FindPairs(broadphase, *heldProxies_[held[rank]].object, [&](const btBroadphaseProxy& other) {
            const int id = other.m_uniqueId - firstId;
            return id < 0 || id >= int(rankById.size()) || rankById[id] < int(rank);
        });
    heldProxies_.clear();
}
