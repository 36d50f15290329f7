#include "platform/objects/Object.h"

#include <vector>

namespace {
using Slot = ObjectTable::Slot;

// Slot 0 is never used, so a zero handle is always empty.
std::vector<Slot>& Slots() {
    // Never destroyed: objects held by other statics may outlive a destroyed table at exit.
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}
std::size_t g_live = 0;
}  // namespace

Object::Object() { ObjectTable::Add(*this); }
Object::~Object() { ObjectTable::Remove(*this); }

std::size_t ObjectTable::LiveCount() { return g_live; }

void ObjectTable::Add(Object& object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        // Room to free every slot, taken as the table grows: destroying allocates nothing.
        if (free.capacity() < slots.capacity()) free.reserve(slots.capacity());
        slots_ = slots.data();
        size_ = static_cast<std::uint32_t>(slots.size());
    }
    slots[slot].object = &object;
    object.slot_ = slot;
    object.generation_ = slots[slot].generation;
    ++g_live;
}

void ObjectTable::Remove(Object& object) {
    auto& slots = Slots();
    Slot& s = slots[object.slot_];
    if (s.object != &object) return;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // never reuse generation 0 of a zero handle
    FreeSlots().push_back(object.slot_);
    --g_live;
}
