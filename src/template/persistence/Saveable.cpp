#include "persistence/Saveable.h"

#include <exception>
#include <set>
#include <vector>

#include "persistence/CryptoHelpException.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "persistence/TextEncryption.h"
#include "platform/Log.h"
#include "platform/crypto/CipherError.h"
#include "platform/files/Files.h"
#include "platform/files/WriterLock.h"
#include "platform/loop/Application.h"

namespace MorvGames::SaveSystem {
std::string Saveable::Password() { return SavePassword(); }

std::string Saveable::FileNameFor(const std::string& s) { return SO::TextEncryption::Encrypt(s, Password()); }

namespace {
// Every asset whose paths are set, to read back when this copy becomes the data folder's writer.
std::set<Saveable*>& Live() {
    static std::set<Saveable*> live;
    return live;
}
}  // namespace

Saveable::~Saveable() { Live().erase(this); }

void Saveable::Initialize(const std::string& s) {
    const std::string n = FileNameFor(s);
    const std::filesystem::path& folder = Application::persistentDataPath();
    _filePath = folder / n;
    _tempFilePath = folder / ("temp" + n);
    static const int reloadOnTakeover = WriterLock::OnBecomingWriter(ReloadAll);
    (void)reloadOnTakeover;
    Live().insert(this);
}

// The other copy wrote these files while this one played on: what it stored is what counts.
void Saveable::ReloadAll() {
    const std::vector<Saveable*> assets(Live().begin(), Live().end());
    for (Saveable* asset : assets) {
        if (asset->reload_) asset->Load(asset->reload_);
    }
}

void Saveable::RemoveStoredFile() {
    if (!_filePath.empty() && WriterLock::MayWrite()) Files::Delete(_filePath);
}

void Saveable::Save(const std::function<void(BinaryWriter&)>& writeAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    if (!WriterLock::MayWrite()) return;  // another copy writes the folder; it said so at the start
    if (storedUnread_) {
        // Writing now would replace a save this run never read with values that did not come
        // from it.
        WarnSaveFailure("the stored file could not be read when the game started, so it is kept as it is");
        return;
    }
    KeepReplacedFile();
    Crypto::Bytes record;
    BinaryWriter writer(record);
    if (writeAction) writeAction(writer);
    Log::Info("Saving..");
    try {
        Encryption::EncryptBytes(record, _filePath, Password());
    } catch (const FileError& e) {
        WarnSaveFailure(e.what());
        return;
    }
    stamp_ = Files::StampOf(_filePath);
    stampKnown_ = true;
    if (saveFailing_) Log::Info("Saving " + name() + " works again");
    saveFailing_ = false;
}

// Another program (a restored backup, an older copy of the game) may have written the stored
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
// read, so it goes, and the next change writes a fresh one. A copy that does not write the
// folder leaves it to the writer.
void Saveable::RejectStoredFile(const std::exception& e) {
    if (!WriterLock::IsWriter()) {
        storedUnread_ = true;
        Log::Warning("An error occured while decrypting the saved file for: " + name() +
                     ". File is kept: another copy of the game writes the data folder.\nError: " + e.what());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(_filePath, ignored);
    stamp_.reset();
    Log::Warning("An error occured while decrypting the saved file for: " + name() + ". File is deleted." +
                 "\nError: " + e.what());
}

// A record no asset writes (a stranger's file under our name, a hand-made one): never read, kept
// beside for whoever made it, and the asset starts afresh.
void Saveable::SetAsideTooLong(const std::exception& e) {
    if (!WriterLock::IsWriter()) {
        storedUnread_ = true;
        Log::Warning("The saved file for: " + name() + " is not read (" + e.what() + "). File is kept.");
        return;
    }
    try {
        const auto aside = Files::SetAside(_filePath, ".toolong");
        stamp_.reset();
        Log::Warning("The saved file for: " + name() + " is not read (" + e.what() + "). It is kept as '" +
                     aside.filename().string() + "' and the next change writes a new one.");
    } catch (const FileError& failure) {
        storedUnread_ = true;
        Log::Warning("The saved file for: " + name() + " is not read (" + e.what() + ") and cannot be set aside (" +
                     failure.what() + "). File is kept.");
    }
}

void Saveable::Load(const std::function<void(BinaryReader&)>& readAction) {
    if (_filePath.empty() || _tempFilePath.empty()) return;
    reload_ = readAction;
    // Earlier versions decrypted into temp<n>; runs cut short left it, or an unfinished
    // replacement, behind.
    if (WriterLock::IsWriter()) {
        Files::RemoveRegularFile(_tempFilePath);
        Files::RemoveStaleTemporaries(_filePath);
    }
    stampKnown_ = true;
    stamp_ = Files::StampOf(_filePath);
    if (!stamp_) return;
    std::error_code ec;
    if (std::filesystem::is_symlink(_filePath, ec)) {
        // Whatever it leads to is not this folder's save: neither read, nor deleted, nor replaced.
        storedUnread_ = true;
        Log::Warning("Cannot read the saved file for: " + name() + ". File is kept.\nError: '" + _filePath.string() +
                     "' is a link, not a regular file");
        return;
    }
    Crypto::Bytes record;
    try {
        record = Encryption::DecryptToMemory(_filePath, Password(), kMaxRecord);
    } catch (const FileError& e) {
        // The stored file could not be read (no permission, something else at its path): the
        // stored file is not at fault.
        storedUnread_ = true;
        Log::Warning("Cannot read the saved file for: " + name() + ". File is kept." + "\nError: " + e.what());
        return;
    } catch (const RecordTooLongError& e) {
        SetAsideTooLong(e);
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
    BinaryReader reader(record, "the saved record of " + name());
    if (readAction) readAction(reader);
    if (readAction && reader.Remaining() > 0)
        Log::Warning("The saved file for: " + name() + " holds a record of " + std::to_string(record.size()) +
                     " bytes, of which " + std::to_string(record.size() - reader.Remaining()) +
                     " are read; the rest is ignored.");
    Log::Info("Loading...");
}
}  // namespace MorvGames::SaveSystem
