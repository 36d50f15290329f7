#include "flow/CallbackList.h"

#include <vector>

namespace callback_detail {
namespace {
std::vector<void*>& Retired() {
    static auto* retired = new std::vector<void*>();  // never destroyed: raises may run at exit
    return *retired;
}
}  // namespace

void FreeRetired() noexcept {
    auto& retired = Retired();
    for (void* block : retired) ::operator delete(block);
    retired.clear();
    retiredPending = false;
}

void Retire(void* block) noexcept {
    if (!block) return;
    if (raiseDepth == 0) {
        ::operator delete(block);
        return;
    }
    try {
        Retired().push_back(block);
        retiredPending = true;
    } catch (...) {
        // Out of memory while a raise is in progress: leaking one small array beats freeing it
        // under the raise that still reads it.
    }
}
}  // namespace callback_detail
