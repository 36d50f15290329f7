/*
 * Runs one round: a coroutine keeps dropping fruit while the catch and miss counts move towards
 * their limits. Whichever gets there first sets `over_`, which stops the drops and any further
 * counting, and raises the win or lose event. This object listens for those same events while
 * enabled, and its handlers start the coroutine that ends the level.
 */
#include "Orchard.h"

#include <string>

#include "flow/EventManager.h"
#include "flow/PreferenceManager.h"
#include "flow/SceneSystem.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/SceneObjects.h"

BALLCHAIN_COMPONENT(Orchard);

void Orchard::Reflect(Fields<Orchard>& f) {
    f.Field("fruitTemplate", &Orchard::fruitTemplate)
        .Required()
        .Field("bestCatch", &Orchard::bestCatch)
        .Required()
        .Field("interval", &Orchard::interval)
        .Field("spread", &Orchard::spread)
        .Field("height", &Orchard::height)
        .Field("toCatch", &Orchard::toCatch)
        .Field("allowedMisses", &Orchard::allowedMisses);
}

void Orchard::OnEnable() {
    EventManager::OnWin.Add<&Orchard::WinOrchard>(this);
    EventManager::OnLose.Add<&Orchard::LoseOrchard>(this);
}

void Orchard::OnDisable() {
    EventManager::OnWin.Remove<&Orchard::WinOrchard>(this);
    EventManager::OnLose.Remove<&Orchard::LoseOrchard>(this);
}

void Orchard::Start() { StartCoroutine(Drop()); }

Routine Orchard::Drop() {
    while (!over_) {
        co_await WaitForSeconds(interval);
        // The round may have ended during the wait, so no late fruit is dropped.
        if (over_) break;
        const glm::vec3 at{Random::Range(-spread, spread), height, 0.0f};
        Instantiate(*fruitTemplate, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void Orchard::Caught() {
    if (over_) return;
    ++caught_;
    Log::Info("catch: caught " + std::to_string(caught_) + " of " + std::to_string(toCatch));
    // The best is raised in mid-round, so a level that is then lost can still set it.
    if (caught_ > bestCatch->Amount()) bestCatch->SetAmount(caught_);  // saved at once
    if (caught_ >= toCatch) {
        // Set before the event, so fruit still falling can't end the round twice.
        over_ = true;
        EventManager::WinEvent();
    }
}

void Orchard::Missed() {
    if (over_) return;
    ++missed_;
    Log::Info("catch: missed " + std::to_string(missed_));
    // With allowedMisses at 2, the third miss loses.
    if (missed_ > allowedMisses) {
        over_ = true;
        EventManager::LoseEvent();
    }
}

// The template's scene flow does the rest: the level number is stored through the preference
// manager, and the scene end makes the level scene's SceneSystem load the level it selects.
Routine Orchard::EndLevel(bool won) {
    const int level = PreferenceManager::CurrentLevel();
    Log::Info("catch: level " + std::to_string(level) + (won ? " won" : " lost") + ", best catch " +
              std::to_string(bestCatch->Amount()));
    co_await WaitForSeconds(1.0f);
    // A loss skips this, so the stored level stays and is played again.
    if (won) PreferenceManager::SetCurrentLevel(SceneSystem::NextLevel(level));
    EventManager::SceneEndEvent();
}
