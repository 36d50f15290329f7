#pragma once
#include <string>

namespace MorvGames::SaveSystem {
/// The save password: BALLCHAIN_SAVE_PASSWORD when set and not empty, the shipped default
/// otherwise (an empty value counts as unset). It keys both the file names and the file
/// encryption, so changing it hides every file written under the old one. Never log it.
std::string SavePassword();
}  // namespace MorvGames::SaveSystem
