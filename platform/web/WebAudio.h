#pragma once

/// The browser's audio: a Web Audio context whose script node pulls frames from the engine's
/// mixer, on the page's own thread between animation frames. Browsers start a page's audio
/// only after the player touches it, so the mixer is attached on the first touch, click or key
/// (until then the game plays silently, as without a device). The context is stopped while the
/// page is hidden, and resumed by any touch, click or key, or by the page being shown again,
/// whenever it is not running (the browser suspends it for a call or a locked screen). A page
/// can hold the sound besides (Module.ballchainSoundAllowed, Module.ballchainSoundFollow: the
/// playable ad while its container hides it). A browser without Web Audio plays on silently too.
namespace WebAudio {
/// Creates the context (suspended) and listens for the first touch; logs what it found.
void Open();
}  // namespace WebAudio
