#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

fs::path ReusableBeside(const fs::path& target) {
    std::string name = ".";  // appended in place: see Component::describe
    name += target.filename().string();
    name += ".tmp";
    return target.parent_path() / name;
}

fs::path TemporaryBeside(const fs::path& target) {
    static std::mt19937_64 rng{std::random_device{}()};
    std::ostringstream name;
    name << "." << target.filename().string() << ".tmp-" << ::getpid() << "-" << std::hex << rng();
    return target.parent_path() / name.str();
}

// Opens, locks and empties the reusable temporary file of a target. Returns -1 with errno set
// when it cannot be created, or -1 with errno EWOULDBLOCK when it cannot be used: a live writer
// holds it, or something other than a file (a FIFO, a folder) has its name.
int OpenReusable(const fs::path& temp, mode_t mode) {
    for (;;) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, mode);
        if (fd < 0) {
            if (errno == ENXIO || errno == EISDIR) errno = EWOULDBLOCK;
            return -1;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            errno = EWOULDBLOCK;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        // The writer that held it may have renamed it into place meanwhile: then this is the
        // target itself and must not be emptied; open the name again.
        struct stat named {};
        if (::stat(temp.c_str(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            // A killed writer's file keeps the mode it was made with; this write's mode stands.
            if (::ftruncate(fd, 0) == 0 && ::fchmod(fd, mode) == 0) return fd;
            int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        ::close(fd);
    }
}
}  // namespace

namespace Files {
std::string ReadAll(const fs::path& path) {
    FileReader in(path);
    std::string bytes;
    char chunk[65536];
    while (std::size_t got = in.Read(chunk, sizeof chunk)) bytes.append(chunk, got);
    return bytes;
}

void WriteAtomically(const fs::path& path, std::string_view bytes, unsigned mode) {
    AtomicFileWriter writer(path, mode);
    writer.Write(bytes);
    writer.Commit();
}

fs::path SetAside(const fs::path& path, const std::string& suffix) {
    for (int n = 1; n < 10000; ++n) {
        fs::path aside = path.string() + suffix + (n == 1 ? "" : "." + std::to_string(n));
        // Checked by name: one game writes its data folder, and every platform has rename.
        if (Exists(aside)) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        break;
    }
    throw FileError(Describe(path, "cannot set aside"));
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

// One temporary name per target, locked while in use: a writer that was killed leaves that one
// file, which the next write takes over, so crashes never pile up files beside the target. A
// second live writer of the same target finds it locked and writes under a unique name.
AtomicFileWriter::AtomicFileWriter(fs::path target, unsigned mode)
    : target_(std::move(target)), temp_(ReusableBeside(target_)) {
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw FileError("cannot replace '" + target_.string() + "': not a regular file");
    fd_ = OpenReusable(temp_, static_cast<mode_t>(mode));
    if (fd_ < 0 && errno == EWOULDBLOCK) {
        temp_ = TemporaryBeside(target_);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    }
    if (fd_ < 0) throw FileError(Describe(temp_, "cannot create"));
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) {
        ::unlink(temp_.c_str());  // before the lock goes with the close
        ::close(fd_);
    }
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
    // Renamed while still open and locked: once the lock goes, the name must no longer lead to
    // this file, or another writer could take it over and empty it.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) throw FileError(Describe(target_, "cannot replace"));
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw FileError(Describe(target_, "cannot close"));
    SyncFolder(target_.parent_path());
}
