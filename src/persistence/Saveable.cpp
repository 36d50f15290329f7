/*
 * Stores a record as an encrypted file, passing through a plain temporary file in both directions.
 * Save writes the temporary file and encrypts it into the stored one; Load decrypts back into it
 * and reads from there, and both delete it afterwards. Initialize must run first, as empty paths
 * make both return at once.
 */
#include "persistence/Saveable.h"

#include <exception>

#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "persistence/TextEncryption.h"
#include "platform/Log.h"
#include "platform/files/FileReader.h"
#include "platform/files/FileWriter.h"
#include "platform/files/Files.h"
#include "platform/loop/Application.h"

namespace MorvGames::SaveSystem {
std::string Saveable::Password() { return SavePassword(); }

// Load looks for exactly this name, so an asset whose name changes no longer finds its earlier
// file.
std::string Saveable::FileNameFor(const std::string& s) { return SO::TextEncryption::Encrypt(s, Password()); }

void Saveable::Initialize(const std::string& s) {
    const std::string n = FileNameFor(s);
    const std::filesystem::path& folder = Application::persistentDataPath();
    _filePath = folder / n;
    _tempFilePath = folder / ("temp" + n);
}

void Saveable::RemoveStoredFile() {
    if (!_filePath.empty()) Files::Delete(_filePath);
}

void Saveable::Save(const std::function<void(BinaryWriter&)>& writeAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    {
        FileWriter file(_tempFilePath);
        BinaryWriter writer(file);
        if (writeAction) writeAction(writer);
        // Closed before EncryptFile reads the same path, so that the whole record is on file by
        // then.
        file.Close();
    }
    Log::Info("Saving..");
    Encryption::EncryptFile(_tempFilePath, _filePath, Password());
    Files::Delete(_tempFilePath);
}

void Saveable::Load(const std::function<void(BinaryReader&)>& readAction) {
    if (_filePath.empty() || _tempFilePath.empty() || !Files::Exists(_filePath)) return;
    try {
        Encryption::DecryptFile(_filePath, _tempFilePath, Password());
    } catch (const std::exception& e) {
        // Left in place, the same file would be tried again on the next load; readAction is not
        // called.
        Files::Delete(_filePath);
        Log::Warning("An error occured while decrypting the saved file for: " + name() + ". File is deleted." +
                     "\nError: " + e.what());
        return;
    }
    {
        // The inner scope ends the reader before the temporary file is deleted.
        FileReader file(_tempFilePath);
        BinaryReader reader(file);
        if (readAction) readAction(reader);
    }
    Log::Info("Loading...");
    Files::Delete(_tempFilePath);
}
}  // namespace MorvGames::SaveSystem
