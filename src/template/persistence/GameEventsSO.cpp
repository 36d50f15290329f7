/*
 * Registers the event asset type, whose raising is defined inline.
 */
#include "persistence/GameEventsSO.h"

#include "platform/scenes/Reflection.h"

namespace SO {
BALLCHAIN_DATA_ASSET(GameEventsSO);
}  // namespace SO
