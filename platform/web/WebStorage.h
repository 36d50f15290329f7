#pragma once

/// Which tab of the page writes the player's data: the page's storage layer (web/pre.js) holds
/// the origin's Web Lock for it, and all the tabs' game runs share no process to lock a folder
/// in, so the engine's writer lock takes the page's word (WriterLock::Decide). A tab that
/// writes nothing shows the notice that its progress is not kept; one that takes over reads
/// what is stored back first.
namespace WebStorage {
/// Takes the page's state as it is at the start; call before the game starts.
void Attach();
}  // namespace WebStorage
