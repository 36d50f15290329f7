/*
 * Plays the configured cue through SoundCues when physics reports a contact with an object that
 * carries Balls; SoundCues may still drop a quick repeat.
 */
#include "sound/SoundOnContact.h"

#include "chain/Balls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "sound/SoundCues.h"

BALLCHAIN_COMPONENT(SoundOnContact);

void SoundOnContact::Reflect(Fields<SoundOnContact>& f) {
    f.Field("_cue", &SoundOnContact::_cue).Field("_gain", &SoundOnContact::_gain);
}

void SoundOnContact::ValidateLoaded() const {
    if (!(_gain >= 0.0f && _gain <= 4.0f)) throw FieldError("_gain", "must be a level from 0 to 4");
}

void SoundOnContact::OnCollisionEnter(const Collision& collision) {
    const Collider* other = collision.collider.get();
    // The collider reference can be empty, so it is tested before the lookup.
    if (other && other->GetComponent<Balls>()) SoundCues::Play(_cue, _gain);
}

void SoundOnContact::OnTriggerEnter(Collider& other) {
    if (other.GetComponent<Balls>()) SoundCues::Play(_cue, _gain);
}
