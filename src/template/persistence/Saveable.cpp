#include "persistence/Saveable.h"

#include <exception>

#include "persistence/CryptoHelpException.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "persistence/TextEncryption.h"
#include "platform/Log.h"
#include "platform/crypto/CipherError.h"
#include "platform/files/FileReader.h"
#include "platform/files/FileWriter.h"
#include "platform/files/Files.h"
#include "platform/loop/Application.h"

namespace MorvGames::SaveSystem {
std::string Saveable::Password() { return SavePassword(); }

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

namespace {
// Removes the plain temporary file on every way out of a save or a load: it holds the record
// unencrypted (and after a failed check, unverified), so it exists only while one runs.
struct PlainCopy {
    const std::filesystem::path& path;
    ~PlainCopy() {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    }
};
}  // namespace

void Saveable::Save(const std::function<void(BinaryWriter&)>& writeAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    if (storedUnread_) {
        // Writing now would replace a save this run never read with values that did not come
        // from it.
        WarnSaveFailure("the stored file could not be read when the game started, so it is kept as it is");
        return;
    }
    KeepReplacedFile();
    PlainCopy plain{_tempFilePath};
    try {
        {
            FileWriter file(_tempFilePath, Files::kPrivateFile);
            BinaryWriter writer(file);
            if (writeAction) writeAction(writer);
            file.Close();
        }
        Log::Info("Saving..");
        Encryption::EncryptFile(_tempFilePath, _filePath, Password());
    } catch (const FileError& e) {
        WarnSaveFailure(e.what());
        return;
    }
    stamp_ = Files::StampOf(_filePath);
    stampKnown_ = true;
    if (saveFailing_) Log::Info("Saving " + name() + " works again");
    saveFailing_ = false;
}

// Another program (a second copy of the game, a restored backup) may have written the stored
// file since this run read it: that file is kept beside ours rather than written over.
void Saveable::KeepReplacedFile() {
    if (!stampKnown_) return;
    const std::optional<FileStamp> now = Files::StampOf(_filePath);
    if (!now || now == stamp_) return;
    try {
        const auto aside = Files::SetAside(_filePath, ".replaced");
        Log::Warning("The saved file for: " + name() + " was replaced by another program since the game read it. " +
                     "It is kept as '" + aside.filename().string() + "' and a new one is written.");
    } catch (const FileError& e) {
        Log::Warning("The saved file for: " + name() + " was replaced by another program and cannot be set aside (" +
                     e.what() + "); it is written over.");
    }
}

// A full disk or a read-only folder fails every save of the run: said once, not per change.
void Saveable::WarnSaveFailure(const std::string& why) {
    if (saveFailing_) return;
    saveFailing_ = true;
    Log::Warning("Cannot save " + name() + ": " + why + ". The game goes on with the value in memory; " +
                 "the stored file keeps its last saved value.");
}

// The stored file itself is refused (digest, tag, size, cipher or end of data): it can never be
// read, so it goes, and the next change writes a fresh one.
void Saveable::RejectStoredFile(const std::exception& e) {
    std::error_code ignored;
    std::filesystem::remove(_filePath, ignored);
    stamp_.reset();
    Log::Warning("An error occured while decrypting the saved file for: " + name() + ". File is deleted." +
                 "\nError: " + e.what());
}

void Saveable::Load(const std::function<void(BinaryReader&)>& readAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    stampKnown_ = true;
    stamp_ = Files::StampOf(_filePath);
    if (!stamp_) return;
    PlainCopy plain{_tempFilePath};
    try {
        Encryption::DecryptFile(_filePath, _tempFilePath, Password());
    } catch (const FileError& e) {
        // The stored file could not be read, or the temporary file not written (a full disk, a
        // read-only folder, something else at its path): the stored file is not at fault.
        storedUnread_ = true;
        Log::Warning("Cannot read the saved file for: " + name() + ". File is kept." + "\nError: " + e.what());
        return;
    } catch (const CryptoHelpException& e) {
        RejectStoredFile(e);
        return;
    } catch (const Crypto::CipherError& e) {
        RejectStoredFile(e);
        return;
    } catch (const EndOfDataError& e) {
        RejectStoredFile(e);
        return;
    }
    storedUnread_ = false;
    {
        FileReader file(_tempFilePath);
        BinaryReader reader(file);
        if (readAction) readAction(reader);
    }
    Log::Info("Loading...");
}
}  // namespace MorvGames::SaveSystem
