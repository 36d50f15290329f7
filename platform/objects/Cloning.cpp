#include "platform/objects/internal/Cloning.h"

#include <stdexcept>

#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"

std::vector<std::unique_ptr<GameObject>> Cloning::CloneHierarchy(const GameObject& original) {
    CopyContext ctx;
    std::vector<std::unique_ptr<GameObject>> out;
    std::vector<Pending> components;
    try {
        CopyNode(original, nullptr, ctx, out, components);
    } catch (...) {
        Lifecycle::DiscardSilently(out);
        throw;
    }
    // Fields are copied once every copy exists, so references can be mapped into the copy.
    for (const Pending& p : components)
        for (const FieldInfo& f : p.type->fields) f.copy(*p.original, *p.copy, ctx);
    return out;
}

void Cloning::CopyNode(const GameObject& original, GameObject* parent, CopyContext& ctx,
                       std::vector<std::unique_ptr<GameObject>>& out, std::vector<Pending>& components) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject& copy = *owned;
    out.push_back(std::move(owned));
    copy.setName(original.name());
    copy.activeSelf_ = original.activeSelf_;
    copy.layer_ = original.layer_;
    copy.staged_ = true;
    ctx.copies[&original] = &copy;

    Transform& from = original.transform();
    Transform& to = copy.transform();
    to.localPosition_ = from.localPosition_;
    to.localRotation_ = from.localRotation_;
    to.localScale_ = from.localScale_;
    ctx.copies[&from] = &to;
    if (parent) {
        to.parent_ = &parent->transform();
        parent->transform().children_.push_back(&to);
    }
    to.Invalidate();

    for (const auto& c : original.components_) {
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
        ctx.copies[c.get()] = component;
        components.push_back({c.get(), component, type});
    }
    for (Transform* child : from.children_) CopyNode(child->gameObject(), &copy, ctx, out, components);
}
