// The preference store's reader over arbitrary text: any file reads as values or as a damaged
// store set aside, and what is written afterwards reads back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "platform/Log.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/loop/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto folder = [] {
        Log::SetEcho(false);
        return Fuzz::Scratch() / "data";
    }();
    Application::SetPersistentDataPath(folder);
    Fuzz::Empty(folder);
    Fuzz::WriteFile(folder / "prefs.json", Fuzz::Text(data, size));
    PlayerPrefs::Reload();
    (void)PlayerPrefs::GetInt("CurrentLevel", 1);
    (void)PlayerPrefs::GetFloat("CurrentLevel", 1.0f);
    (void)PlayerPrefs::GetString("CurrentLevel", "");
    (void)PlayerPrefs::HasKey("");
    PlayerPrefs::SetInt("CurrentLevel", 5);
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    if (PlayerPrefs::GetInt("CurrentLevel", 1) != 5) __builtin_trap();  // what was saved reads back
    return 0;
}
