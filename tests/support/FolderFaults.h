#pragma once
#include <filesystem>
#include <string>

/// A 16 KB tmpfs mounted on a fresh folder for one test, and unmounted when it ends: a disk that
/// fills up. Mounting needs privileges: check mounted() and skip with refusal() when it failed.
class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& refusal() const { return refusal_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

    /// Writes a filler file until not one more byte fits.
    void Fill();
    /// Removes the filler file again.
    void Free();

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string refusal_;
};

/// Makes an existing folder read-only for as long as it lives. Permissions first; where they do
/// not hold (root ignores them) a read-only bind mount of the folder onto itself. Check held()
/// and skip with refusal() when neither works.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool held() const { return held_; }
    const std::string& refusal() const { return refusal_; }
    /// Makes the folder writable again (before the end of the scope).
    void Release();

private:
    std::filesystem::path folder_;
    bool held_ = false;
    bool bound_ = false;
    unsigned mode_ = 0700;
    std::string refusal_;
};
