#pragma once
// Where Bullet's memory comes from (its btAlignedAlloc: tree nodes, broadphase proxies, shapes,
// its arrays): free lists of our own, by size class, under the C library's heap. A block that
// Bullet frees waits on its list for the next request of its size, so the tree of still
// objects rebuilt after a piece came or went, a ball's proxy made or dropped, a collider
// rebuilt when it changes size, take nothing from the heap once a level has played a while.
// Installed before any Bullet object is made (a static initialiser of its own); a class keeps
// a few hundred blocks waiting and gives the rest back to the heap.
namespace bullet_heap {
/// Routes Bullet's allocations here; idempotent. Called at start-up and by the physics world.
void Install();
}  // namespace bullet_heap
