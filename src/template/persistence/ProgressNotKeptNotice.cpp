/*
 * Asks the writer lock each frame and, once this process is the writer, destroys the whole game
 * object, not just this component.
 */
#include "persistence/ProgressNotKeptNotice.h"

#include "platform/files/WriterLock.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/SceneObjects.h"

namespace MorvGames::SaveSystem {
BALLCHAIN_COMPONENT(ProgressNotKeptNotice);

void ProgressNotKeptNotice::Reflect(Fields<ProgressNotKeptNotice>&) {}

void ProgressNotKeptNotice::Update() {
    if (WriterLock::IsWriter()) Destroy(gameObject());
}
}  // namespace MorvGames::SaveSystem
