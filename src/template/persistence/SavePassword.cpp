#include "persistence/SavePassword.h"

#include <cstdlib>

namespace MorvGames::SaveSystem {
namespace {
// The value earlier releases shipped with; players' existing files are keyed by it.
constexpr const char* kShippedPassword = "Tulk$-WXBNp42:~&83{K}T8Y4=6MV?*TDh5r2QHWZNBQ";
}  // namespace

std::string SavePassword() {
    const char* set = std::getenv("BALLCHAIN_SAVE_PASSWORD");
    return set && *set ? set : kShippedPassword;
}
}  // namespace MorvGames::SaveSystem
