/*
 * Provokes two file system faults for tests: a disk that runs full and a folder that refuses
 * writes. Each class tries the system calls it needs and keeps either a success flag or a refusal
 * text. The destructors undo the mounts and the permission change.
 */
#include "support/FolderFaults.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {
fs::path FreshFolder(const char* kind) {
    std::random_device seed;
    fs::path path = fs::temp_directory_path() / ("ballchain-" + std::string(kind) + "-" + std::to_string(::getpid()) +
                                                 "-" + std::to_string(seed()));
    fs::create_directories(path);
    return path;
}

// Whether a file can be created in `folder` now.
bool Writable(const fs::path& folder) {
    const fs::path probe = folder / ".write-probe";
    // Really creates a file, because mode bits do not show what a privileged user may do.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}
}  // namespace

SmallDisk::SmallDisk() : path_(FreshFolder("small-disk")) {
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0700") == 0) {
        mounted_ = true;
    } else {
        refusal_ = std::string("mounting a 16 KB tmpfs was refused: ") + std::strerror(errno);
    }
}

SmallDisk::~SmallDisk() {
    // The unmount comes first, as a mount point itself cannot be removed. MNT_DETACH lets it
    // succeed even while files on the disk are still open.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// Call this only when mounted() is true; otherwise the filler goes to the disk that holds the
// temporary folder.
void SmallDisk::Fill() {
    int fd = ::open((path_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;  // not even the file fits: full already
    std::vector<char> block(4096, 'x');
    // Each failed write halves the block, 4096, 2048 and so on to 1, and then 0 ends the loop. A
    // partial write counts as success and the same size is tried again.
    for (std::size_t size = block.size(); size > 0;) {
        if (::write(fd, block.data(), size) < 0) size /= 2;  // down to the last byte that fits
    }
    ::close(fd);
}

void SmallDisk::Free() { ::unlink((path_ / ".filler").c_str()); }

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
    struct stat info {};
    if (::stat(folder_.c_str(), &info) == 0) mode_ = info.st_mode & 07777;
    ::chmod(folder_.c_str(), 0555);
    if (!Writable(folder_)) {
        held_ = true;
        return;
    }
    // Permissions do not bind this user; a read-only view of the folder does.
    if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        bound_ = true;
        // Linux ignores the read-only flag while making a bind mount, so it takes this second
        // remount call.
        if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 &&
            !Writable(folder_)) {
            held_ = true;
            return;
        }
    }
    // The text is built before Release, whose own system calls may change errno.
    refusal_ =
        std::string("this user ignores folder permissions and may not mount a read-only view: ") + std::strerror(errno);
    Release();
}

ReadOnlyFolder::~ReadOnlyFolder() { Release(); }

void ReadOnlyFolder::Release() {
    // Unmount before chmod, which would fail on the read-only view. Clearing bound_ keeps a later
    // call, such as the destructor's, from unmounting twice.
    if (bound_) ::umount2(folder_.c_str(), MNT_DETACH);
    bound_ = false;
    held_ = false;
    ::chmod(folder_.c_str(), mode_);
}
