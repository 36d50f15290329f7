/*
 * Gives each test its own data and asset folders and plays the part of successive game runs on
 * them. SetUp points the process-wide Application and AssetDatabase at the folders, and
 * WriteAssetFile and NextRun load assets from there. StoredFile, StoredValue and DataFiles then
 * look at the disk directly, without going through the loaded assets.
 */
#include "SaveableFixture.h"

#include <algorithm>

#include "persistence/Encryption.h"
#include "persistence/Saveable.h"
#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/files/LittleEndian.h"
#include "platform/loop/Application.h"

namespace fs = std::filesystem;
using MorvGames::SaveSystem::Encryption;
using MorvGames::SaveSystem::Saveable;

void SaveableFixture::SetUp() {
    Log::SetEcho(false);  // every save and load logs a line
    Application::SetPersistentDataPath(data.path());
    fs::create_directories(assets / "data");
    AssetDatabase::SetRoot(assets.path());
}

void SaveableFixture::TearDown() {
    // The database is shared by the whole process, so assets left in it would reach the next test.
    AssetDatabase::Clear();
    Log::SetEcho(true);
}

// The fields are pasted in as bare JSON members without braces, and nothing is escaped. A failed
// load ends only this helper, not the calling test.
void SaveableFixture::WriteAssetFile(const std::string& name, const std::string& fieldsJson, const std::string& type) {
    std::string body = "{\"type\": \"" + type + "\", \"name\": \"" + name + "\"";
    if (!fieldsJson.empty()) body += ", " + fieldsJson;
    Files::WriteAtomically(assets / "data" / (name + ".json"), body + "}");
    std::vector<std::string> errors;
    ASSERT_TRUE(AssetDatabase::LoadDataAssets(errors)) << (errors.empty() ? "" : errors.front());
}

void SaveableFixture::NextRun() {
    // Without this the assets would keep their values in memory; fetch them again afterwards
    // instead of using older references.
    AssetDatabase::Clear();
    std::vector<std::string> errors;
    ASSERT_TRUE(AssetDatabase::LoadDataAssets(errors)) << (errors.empty() ? "" : errors.front());
}

fs::path SaveableFixture::StoredFile(const std::string& name) const { return data / Saveable::FileNameFor(name); }

std::optional<std::int32_t> SaveableFixture::StoredValue(const std::string& name) const {
    if (!Files::Exists(StoredFile(name))) return std::nullopt;
    // Decrypts outside the data folder, so the plain record does not show up in DataFiles.
    TempDir scratch;
    Encryption::DecryptFile(StoredFile(name), scratch / "record", Saveable::Password());
    std::string record = Files::ReadAll(scratch / "record");
    if (record.size() != 4) throw std::runtime_error("record of " + std::to_string(record.size()) + " bytes");
    // Lowest byte first: 2a 00 00 00 gives 42.
    return LittleEndian::Load<std::int32_t>(reinterpret_cast<const std::uint8_t*>(record.data()));
}

std::vector<std::string> SaveableFixture::DataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data.path())) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
