#pragma once
#include <functional>

namespace SO::ObjectPoolButBetter {

/// A pool that hands out items of type T and takes them back.
template <class T>
class IPool {
public:
    virtual ~IPool() = default;
    virtual T& Pull() = 0;
    virtual void Push(T& t) = 0;
};

/// An item that can return itself to the pool it came from.
template <class T>
class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// Stores the callback through which the item returns itself (replacing any earlier one).
    virtual void Initialize(std::function<void(T&)> returnAction) = 0;
    virtual void ReturnToPool() = 0;
};

}  // namespace SO::ObjectPoolButBetter
