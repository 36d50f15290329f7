#pragma once
#include "persistence/Resource.h"
#include "platform/loop/Routine.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"
#include "util/Singletons.h"

/// The level: drops a fruit every `interval` seconds from `height`, at a random x within
/// `spread` of the middle, and counts what the basket catches and what reaches the ground.
/// `toCatch` fruit caught wins the level (the next one is stored); one miss more than
/// `allowedMisses` loses it (the level is played again). The most fruit caught in one level is
/// kept in the saveable `bestCatch` asset, between runs.
class Orchard final : public MorvGames::Utils::Singleton<Orchard> {
public:
    static void Reflect(Fields<Orchard>& f);

    /// Told by the basket, once per fruit.
    void Caught();
    /// Told by a fruit that reached the ground.
    void Missed();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Routine Drop();
    Routine EndLevel(bool won);
    void WinOrchard() { StartCoroutine(EndLevel(true)); }
    void LoseOrchard() { StartCoroutine(EndLevel(false)); }

    Ref<GameObject> fruitTemplate;
    Ref<MorvGames::SaveSystem::Resource> bestCatch;
    float interval = 1.0f;
    float spread = 3.0f;
    float height = 8.0f;
    int toCatch = 5;
    int allowedMisses = 2;

    int caught_ = 0;
    int missed_ = 0;
    bool over_ = false;
};
