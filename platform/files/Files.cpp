#include "platform/files/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <random>
#include <sstream>

#include "platform/files/FileReader.h"

namespace fs = std::filesystem;

namespace {
std::string Describe(const fs::path& path, std::string_view what) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(errno);
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // some file systems cannot open folders; the rename itself stands
    ::fsync(fd);
    ::close(fd);
}

std::string TemporaryPrefix(const fs::path& target) {
    std::string name = ".";  // appended in place: see Component::describe
    name += target.filename().string();
    name += ".tmp";
    return name;
}

fs::path TemporaryBeside(const fs::path& target) {
    static std::mt19937_64 rng{std::random_device{}()};
    std::ostringstream name;
    name << TemporaryPrefix(target) << "-" << ::getpid() << "-" << std::hex << rng();
    return target.parent_path() / name.str();
}

// Renames `from` to `to` only when nothing has that name: a name taken meanwhile is never replaced.
bool RenameOntoFreeName(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;  // else: a file system without the flag
#endif
    struct stat taken {};
    return ::lstat(to.c_str(), &taken) != 0 && ::rename(from.c_str(), to.c_str()) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_ino == b.st_ino && a.st_dev == b.st_dev; }

}  // namespace

namespace Files {
std::string ReadAll(const fs::path& path) {
    FileReader in(path);
    std::string bytes;
    char chunk[65536];
    while (std::size_t got = in.Read(chunk, sizeof chunk)) bytes.append(chunk, got);
    return bytes;
}

std::string ReadAll(const fs::path& path, std::uint64_t limit) {
    FileReader in(path);
    const std::uint64_t size = in.Size();
    if (size > limit)
        throw FileTooLargeError("'" + path.string() + "' is " + std::to_string(size) + " bytes, more than the " +
                                std::to_string(limit) + " it may have");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    bytes.resize(in.Read(bytes.data(), bytes.size()));
    char chunk[65536];  // a file that grew since it was measured
    while (std::size_t got = in.Read(chunk, sizeof chunk)) {
        bytes.append(chunk, got);
        if (bytes.size() > limit)
            throw FileTooLargeError("'" + path.string() + "' grew past the " + std::to_string(limit) +
                                    " bytes it may have");
    }
    return bytes;
}

void WriteAtomically(const fs::path& path, std::string_view bytes, unsigned mode) {
    AtomicFileWriter writer(path, mode);
    writer.Write(bytes);
    writer.Commit();
}

namespace {
// The number of a set-aside name of `base` ("<base>" is 1, "<base>.N" is N), or 0 for any other.
int SetAsideNumber(const std::string& name, const std::string& base) {
    if (name == base) return 1;
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.') return 0;
    const std::string digits = name.substr(base.size() + 1);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(digits);
}
}  // namespace

fs::path SetAside(const fs::path& path, const std::string& suffix, int kept) {
    const std::string base = path.filename().string() + suffix;
    const fs::path folder = path.parent_path();
    std::map<int, fs::path> earlier;  // by number: the lowest is the oldest
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (int n = SetAsideNumber(name, base); n > 0) earlier[n] = folder / name;
    }
    const int next = earlier.empty() ? 1 : earlier.rbegin()->first + 1;
    while (!earlier.empty() && static_cast<int>(earlier.size()) >= std::max(kept, 1)) {
        RemoveRegularFile(earlier.begin()->second);
        earlier.erase(earlier.begin());
    }
    const fs::path aside = folder / (next == 1 ? base : base + "." + std::to_string(next));
    if (RenameOntoFreeName(path, aside)) return aside;
    throw FileError(Describe(path, "cannot set aside"));
}

void CreateFolders(const fs::path& folder) {
    if (folder.empty()) return;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return;
        throw FileError("cannot create the folder '" + folder.string() + "': something else has its name");
    }
    if (folder.has_parent_path() && folder.parent_path() != folder) CreateFolders(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno == EEXIST) return;  // made meanwhile by someone else: theirs keeps its mode
        throw FileError(Describe(folder, "cannot create the folder"));
    }
    // mkdir's mode passes through the umask, which may take the owner's own rights away.
    if (::chmod(folder.c_str(), 0700) != 0) throw FileError(Describe(folder, "cannot set the mode of"));
}

void CreateWithMode(const fs::path& path, unsigned mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return;
    ::fchmod(fd, static_cast<mode_t>(mode));
    ::close(fd);
}

// A live writer holds its file's lock from creation to rename, so a file whose lock can be had is a dead
// writer's; it is removed only while this holds the lock and the name still leads to it.
void RemoveStaleTemporaries(const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const fs::path path = target.parent_path() / name;
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            SameFile(held, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

bool RemoveRegularFile(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

std::optional<FileStamp> StampOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Delete(const fs::path& path) {
    std::error_code ec;
    bool existed = fs::remove(path, ec);
    if (ec) throw FileError("cannot delete '" + path.string() + "': " + ec.message());
    return existed;
}
}  // namespace Files

AtomicFileWriter::AtomicFileWriter(fs::path target, unsigned mode) : target_(std::move(target)) {
    struct stat existing {};
    if (::lstat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw FileError("cannot replace '" + target_.string() + "': not a regular file");
    Files::RemoveStaleTemporaries(target_);
    OpenTemporary(mode);
}

namespace {
// A file with no name in the target's folder, where the system can make one: a writer killed
// before Commit() then leaves nothing at all. It gets its name only at Commit(), through
// /proc/self/fd, so that is needed too.
int OpenUnnamed(const fs::path& target, mode_t mode) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    static const bool procUsable = ::access("/proc/self/fd", X_OK) == 0;
    if (!procUsable) return -1;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    // Locked before it has a name, so that no cleaner ever takes it for a dead writer's.
    if (::flock(fd, LOCK_EX) == 0 && ::fchmod(fd, mode) == 0) return fd;
    ::close(fd);
#else
    (void)target;
    (void)mode;
#endif
    return -1;
}
}  // namespace

// A fresh name each time, opened only if nothing has it (O_EXCL also refuses a link there) and
// locked at once. A cleaner that took the lock between creation and locking may have removed
// the name: then the file is dropped and another name made.
void AtomicFileWriter::OpenTemporary(unsigned mode) {
    fd_ = OpenUnnamed(target_, static_cast<mode_t>(mode));
    if (fd_ >= 0) {
        temp_ = TemporaryBeside(target_);  // the name it will have for a moment at Commit()
        return;
    }
    named_ = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = TemporaryBeside(target_);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd_ < 0) {
            if (errno == EEXIST) continue;
            throw FileError(Describe(temp_, "cannot create"));
        }
        struct stat held {
        }, named{};
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd_, &held) == 0 && ::lstat(temp_.c_str(), &named) == 0 &&
            SameFile(held, named)) {
            if (::fchmod(fd_, static_cast<mode_t>(mode)) == 0) return;  // the umask has no say
            FileError failure(Describe(temp_, "cannot set the mode of"));
            ::unlink(temp_.c_str());
            ::close(fd_);
            fd_ = -1;
            throw failure;
        }
        ::close(fd_);
        fd_ = -1;
    }
    throw FileError("cannot create a temporary file beside '" + target_.string() + "'");
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) {
        if (named_) ::unlink(temp_.c_str());  // before the lock goes with the close
        ::close(fd_);
    }
}

// Gives the unnamed file its temporary name beside the target, for the rename.
void AtomicFileWriter::Name() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            named_ = true;
            return;
        }
        if (errno != EEXIST) throw FileError(Describe(temp_, "cannot name"));
        temp_ = TemporaryBeside(target_);
    }
    throw FileError("cannot name a temporary file beside '" + target_.string() + "'");
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (fd_ < 0) throw FileError("write after commit to '" + target_.string() + "'");
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError(Describe(temp_, "cannot write"));
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        written_ += static_cast<std::uint64_t>(written);
    }
    StartWriteback();
}

// Hands each full stretch of written data to the disk at once, so that a large file is written
// out while the caller still produces it and Commit()'s flush only waits for the tail.
void AtomicFileWriter::StartWriteback() {
    constexpr std::uint64_t kStretch = 8u << 20;
    if (written_ - flushing_ < kStretch) return;
    std::uint64_t length = (written_ - flushing_) / kStretch * kStretch;
    ::sync_file_range(fd_, static_cast<off_t>(flushing_), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
    flushing_ += length;  // a refusal only means Commit() flushes more; it changes nothing else
}

void AtomicFileWriter::Commit() {
    if (fd_ < 0) throw FileError("second commit to '" + target_.string() + "'");
    if (::fsync(fd_) != 0) throw FileError(Describe(temp_, "cannot flush"));
    if (!named_) Name();
    // Renamed while still open and locked: once the lock goes, a cleaner would take the file
    // for a dead writer's.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) throw FileError(Describe(target_, "cannot replace"));
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw FileError(Describe(target_, "cannot close"));
    SyncFolder(target_.parent_path());
}
