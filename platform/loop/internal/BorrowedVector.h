#pragma once
#include <utility>
#include <vector>

namespace engine_internal {

/// A working list that borrows the storage of `spare` for as long as it lives and gives the
/// larger of the two back, so that a call made every frame reuses one buffer instead of
/// allocating its own. A nested call (a destructor or hook that comes back into the same
/// function) finds the spare taken and grows a list of its own: correct, only not free.
template <class T>
class BorrowedVector {
public:
    explicit BorrowedVector(std::vector<T>& spare) : spare_(spare), list_(std::move(spare)) {
        list_.clear();
        spare_.clear();
    }
    ~BorrowedVector() {
        list_.clear();
        if (list_.capacity() > spare_.capacity()) spare_ = std::move(list_);
    }
    BorrowedVector(const BorrowedVector&) = delete;
    BorrowedVector& operator=(const BorrowedVector&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    std::vector<T>& spare_;
    std::vector<T> list_;
};

}  // namespace engine_internal
