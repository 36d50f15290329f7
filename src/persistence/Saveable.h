#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/BinaryReader.h"
#include "platform/files/BinaryWriter.h"
#include "platform/scenes/DataAsset.h"

namespace MorvGames::SaveSystem {
/// Base of data assets that keep a small record across runs: one encrypted file per asset in the
/// data folder, named by encrypting the asset's name, written on every change and read back when
/// the asset is enabled. A file that fails to decrypt is deleted with a warning; the asset then
/// keeps the values it has and the next change writes a fresh file.
class Saveable : public DataAsset {
public:
    /// The save password (see SavePassword()); keys the file names and the file encryption.
    static std::string Password();

    /// Deletes the stored file, if the paths are set and there is one; values in memory stay.
    void RemoveStoredFile();

    /// The file name an asset named `s` stores under, with the current password.
    static std::string FileNameFor(const std::string& s);

protected:
    /// Sets both paths from the asset's name `s`: <data folder>/<n> and <data folder>/temp<n>.
    void Initialize(const std::string& s);
    /// Writes the plain record with `writeAction` into the temporary file, then encrypts it into
    /// the stored file (crash-safely). Does nothing before Initialize.
    void Save(const std::function<void(BinaryWriter&)>& writeAction);
    /// Decrypts the stored file, if there is one, and reads the record with `readAction`.
    void Load(const std::function<void(BinaryReader&)>& readAction);

private:
    std::filesystem::path _filePath;
    std::filesystem::path _tempFilePath;
};
}  // namespace MorvGames::SaveSystem
