/*
 * Defines the scene roles that SceneSystem switches on, and a table pairing each value with its
 * text name.
 */
#pragma once
#include <cstdint>
#include <utility>

#include "platform/scenes/Reflection.h"

/// The role of a scene in the flow.
enum class SceneTypes : std::int32_t { None = 0, Logo = 1, Loading = 2, Game = 3 };

template <>
struct EnumNames<SceneTypes> {
    // The table isn't derived from the enum: a new role needs its own entry here.
    static constexpr std::pair<const char*, SceneTypes> names[] = {{"None", SceneTypes::None},
                                                                   {"Logo", SceneTypes::Logo},
                                                                   {"Loading", SceneTypes::Loading},
                                                                   {"Game", SceneTypes::Game}};
};
