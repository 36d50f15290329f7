// The heart in the settings menu turns vibrations off and on, through real taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/haptics/Vibration.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/text/TextLabel.h"
#include "support/ChainFixture.h"
#include "ui/HapticManager.h"

namespace {
const std::string kTab = "GameCanvas/InGameCanvas/Free/Buttons/SettingsTab";

// Presses and releases at the position the object had before the press, with a frame in between so
// that the press is processed on its own. The path must exist, since the result of Find is used
// unchecked.
void Tap(ChainFixture& chain, const std::string& path) {
    const glm::vec3 at = chain.Find(path)->transform().position();
    chain.game.Hold(at.x, at.y);
    chain.game.Frames(1);
    chain.game.Release(at.x, at.y);
    chain.game.Frames(2);
}
}  // namespace

TEST(VibrationSettings, TheHeartTurnsVibrationsOffAndOnAndTheChoiceIsKept) {
    ChainFixture chain;
    ASSERT_TRUE(chain.LoadRigLevel());
    chain.game.Frames(10);
    GameObject* heart = chain.Find(kTab + "/Menu/Vibration");
    GameObject* mark = chain.Find(kTab + "/Menu/Vibration/OffMark");
    ASSERT_TRUE(heart && mark);
    EXPECT_TRUE(HapticManager::VibrationOn()) << "on until the player says otherwise";
    EXPECT_FALSE(mark->activeSelf());
    // The colour of the "on" state, kept as the reference for both runs: it must differ after
    // switching off and be equal again after switching on.
    const Color on = heart->GetComponent<TextLabel>()->color();

    // The menu has to be opened first, as the assertion below confirms, before the heart inside it
    // can be tapped.
    Tap(chain, kTab + "/SettingsButton");
    ASSERT_TRUE(chain.Find(kTab + "/Menu")->activeInHierarchy());
    Tap(chain, kTab + "/Menu/Vibration");
    EXPECT_FALSE(HapticManager::VibrationOn());
    // The stored value records "off", so 1 means no vibrations, and a player without a stored
    // choice has them on.
    EXPECT_EQ(PlayerPrefs::GetInt(HapticManager::kVibrationOffKey), 1);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_NE(heart->GetComponent<TextLabel>()->color(), on);

    // A lost ball now does not vibrate.
    const long buzzes = Vibration::Count();
    chain.controller().activeBalls()[0]->GetComponent<Balls>()->PopDeath();
    chain.game.Frames(3);
    EXPECT_EQ(Vibration::Count(), buzzes);

    // The next run starts with vibrations off, and its heart says so; turning them on there
    // buzzes once to show it.
    ChainFixture next;
    // Carries the saved choice over to the second run. It must happen before LoadRigLevel, so that
    // the level starts with these files, and files already present in the new folder are replaced.
    std::filesystem::copy(chain.game.dataDir(), next.game.dataDir(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(next.LoadRigLevel());
    next.game.Frames(2);
    EXPECT_FALSE(HapticManager::VibrationOn());
    Tap(next, kTab + "/SettingsButton");
    EXPECT_TRUE(next.Find(kTab + "/Menu/Vibration/OffMark")->activeInHierarchy());
    // The count is a running total shared by both runs, so only the difference across this tap is
    // meaningful. It is taken after the menu was opened, which leaves that tap out.
    const long before = Vibration::Count();
    Tap(next, kTab + "/Menu/Vibration");
    EXPECT_TRUE(HapticManager::VibrationOn());
    EXPECT_EQ(Vibration::Count() - before, 1);
    EXPECT_FALSE(next.Find(kTab + "/Menu/Vibration/OffMark")->activeSelf());
    EXPECT_EQ(next.Find(kTab + "/Menu/Vibration")->GetComponent<TextLabel>()->color(), on);
}
