#pragma once
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/files/BinaryReader.h"
#include "platform/files/BinaryWriter.h"
#include "platform/files/Files.h"
#include "platform/scenes/DataAsset.h"

namespace MorvGames::SaveSystem {
/// Base of data assets that keep a small record across runs: one encrypted file per asset in the
/// data folder, named by encrypting the asset's name, written on every change and read back when
/// the asset is enabled. The plain record lives in memory only: it is encrypted from memory and
/// decrypted into memory, never written to a file. A file that fails to decrypt is deleted with a
/// warning; the asset then keeps the values it has and the next change writes a fresh file. A
/// file that cannot be read is kept, and not overwritten during the run; one whose record is
/// longer than kMaxRecord is set aside unread. A save that cannot be written is reported once
/// and leaves the stored file as it was. A stored file that another program replaced since this
/// run read or wrote it is set aside, not overwritten. Only the data folder's writer (see
/// WriterLock) writes or deletes; when a copy becomes the writer, every saveable asset reads its
/// stored file again before anything is written.
class Saveable : public DataAsset {
public:
    /// The longest record a stored file may hold: the assets' records are a few bytes, so a
    /// stored length past this is refused before anything is allocated for it.
    static constexpr std::int64_t kMaxRecord = 64 * 1024;

    ~Saveable() override;

    /// The save password (see SavePassword()); keys the file names and the file encryption.
    static std::string Password();

    /// Deletes the stored file, if the paths are set and there is one; values in memory stay.
    void RemoveStoredFile();

    /// The file name an asset named `s` stores under, with the current password.
    static std::string FileNameFor(const std::string& s);

protected:
    /// Sets both paths from the asset's name `s`: <data folder>/<n> and <data folder>/temp<n>.
    void Initialize(const std::string& s);
    /// Writes the plain record with `writeAction` into memory, then encrypts it into the stored
    /// file (crash-safely). Does nothing before Initialize, nor while another copy of the game
    /// writes the data folder. File failures are logged (once until a save works again), not
    /// thrown; a failure of `writeAction` reaches the caller.
    void Save(const std::function<void(BinaryWriter&)>& writeAction);
    /// Decrypts the stored file, if there is one, and reads the record with `readAction`; a record
    /// longer than `readAction` takes is used with a warning. `readAction` is kept: the asset reads
    /// its file again with it when this copy of the game becomes the data folder's writer.
    void Load(const std::function<void(BinaryReader&)>& readAction);

private:
    void WarnSaveFailure(const std::string& why);
    void RejectStoredFile(const std::exception& e);
    void SetAsideTooLong(const std::exception& e);
    void KeepReplacedFile();
    static void ReloadAll();

    std::filesystem::path _filePath;
    std::filesystem::path _tempFilePath;
    bool storedUnread_ = false;  // the stored file exists but could not be read this run
    bool saveFailing_ = false;   // the last save failed and has been reported
    // The stored file as this run last read or wrote it (nothing: there was none), once known.
    bool stampKnown_ = false;
    std::optional<FileStamp> stamp_;
    std::function<void(BinaryReader&)> reload_;  // the read action of the last Load
};
}  // namespace MorvGames::SaveSystem
