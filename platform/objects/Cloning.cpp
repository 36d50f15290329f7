/*
 * Copies an object and its descendants into new objects marked as staged, in two passes. The first
 * walks the tree from the root down, creates the objects and components and records originals with
 * their copies in a shared context. The second copies the registered fields through that context,
 * so a reference to something inside the original can end up at its copy. The caller owns the
 * returned list, in which the root comes first.
 */
#include "platform/objects/internal/Cloning.h"

#include <stdexcept>

#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"

namespace {
// Objects and components (transforms included) of a hierarchy, to size the clone's lists once.
void Count(const GameObject& object, std::size_t& objects, std::size_t& components) {
    ++objects;
    components += object.components().size();
    for (const Transform* child : object.transform().children()) Count(child->gameObject(), objects, components);
}
}  // namespace

std::vector<std::unique_ptr<GameObject>> Cloning::CloneHierarchy(const GameObject& original) {
    // Sized up front: a scene clones its templates thousands of times, and lists that grow
    // leave freed blocks between the objects that stay.
    std::size_t objectCount = 0, componentCount = 0;
    // Transforms count as components here: two objects with three components each give 2 + 6 = 8
    // entries in the context.
    Count(original, objectCount, componentCount);
    CopyContext ctx;
    ctx.copies.reserve(objectCount + componentCount);
    std::vector<std::unique_ptr<GameObject>> out;
    out.reserve(objectCount);
    std::vector<Pending> components;
    components.reserve(componentCount);
    try {
        CopyNode(original, nullptr, ctx, out, components);
    } catch (...) {
        // Each object enters the list before it is filled, so this also reaches a half-built one.
        Lifecycle::DiscardSilently(out);
        throw;
    }
    // Fields are copied once every copy exists, so references can be mapped into the copy.
    ctx.Seal();
    for (const Pending& p : components)
        for (const FieldInfo& f : p.type->fields) f.copy(*p.original, *p.copy, ctx);
    return out;
}

void Cloning::CopyNode(const GameObject& original, GameObject* parent, CopyContext& ctx,
                       std::vector<std::unique_ptr<GameObject>>& out, std::vector<Pending>& components) {
    // Room for the original's whole list, so adding the copies below never reallocates it.
    std::unique_ptr<GameObject> owned(new GameObject(original.components_.size()));
    GameObject& copy = *owned;
    out.push_back(std::move(owned));
    copy.setName(original.name());
    copy.activeSelf_ = original.activeSelf_;
    copy.layer_ = original.layer_;
    copy.staged_ = true;
    ctx.Add(original, copy);

    Transform& from = original.transform();
    Transform& to = copy.transform();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    ctx.Add(from, to);
    if (parent) {
        to.parent_ = &parent->transform();
        parent->transform().children_.push_back(&to);
    }
    to.Invalidate();

    for (const auto& c : original.components_) {
        // The constructor already made the transform, whose values were copied above; a component
        // marked destroyed may still be in the list and gets no copy.
        if (c.get() == &from || c->destroyed_) continue;
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*c)));
        if (!type || !type->create)
            throw std::logic_error("cannot copy " + original.describe() + ": its component of C++ type '" +
                                   typeid(*c).name() + "' is not registered");
        std::unique_ptr<Object> made = type->create();
        auto* component = dynamic_cast<Component*>(made.get());
        made.release();
        component->gameObject_ = &copy;
        component->enabled_ = c->enabled_;
        copy.components_.emplace_back(component);
        ctx.Add(*c, *component);
        components.push_back({c.get(), component, type});
    }
    // Children come after their parent in the list, the order Lifecycle::Commit expects.
    for (Transform* child : from.children_) CopyNode(child->gameObject(), &copy, ctx, out, components);
}
