#include "flow/CallbackList.h"

#include <vector>

namespace callback_detail {
namespace {
int g_depth = 0;

std::vector<void*>& Retired() {
    static std::vector<void*> retired;
    return retired;
}

void FreeRetired() noexcept {
    auto& retired = Retired();
    for (void* block : retired) ::operator delete(block);
    retired.clear();
}
}  // namespace

void EnterRaise() noexcept { ++g_depth; }

void LeaveRaise() noexcept {
    if (--g_depth == 0 && !Retired().empty()) FreeRetired();
}

void Retire(void* block) noexcept {
    if (!block) return;
    if (g_depth == 0) {
        ::operator delete(block);
        return;
    }
    try {
        Retired().push_back(block);
    } catch (...) {
        // Out of memory while a raise is in progress: leaking one small array beats freeing it
        // under the raise that still reads it.
    }
}
}  // namespace callback_detail
