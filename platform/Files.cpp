/*
 * Reads whole files and replaces them so that a reader of the target name sees the old content or
 * the new, not a half-written mix. AtomicFileWriter puts bytes in a temporary file next to the
 * target, and Commit flushes it and renames it over the target. A writer destroyed before Commit
 * removes its temporary and leaves the target as it was. An open fd_ marks a writer that still
 * accepts data.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// The reason is read from errno, so call this before anything else can change it.
std::string Describe(const fs::path& path, std::string_view what) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(errno);
}

void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // some file systems cannot open folders; the rename itself stands
    ::fsync(fd);
    ::close(fd);
}

// Staying in the target's folder keeps both names on one file system, which rename needs. The
// process id and a random number keep concurrent writers apart.
fs::path TemporaryBeside(const fs::path& target) {
    static std::mt19937_64 rng{std::random_device{}()};
    std::ostringstream name;
    name << "." << target.filename().string() << ".tmp-" << ::getpid() << "-" << std::hex << rng();
    return target.parent_path() / name.str();
}
}  // namespace

namespace Files {
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(Describe(path, "cannot open"));
    std::ostringstream bytes;
    // An empty file sets the fail bit on bytes, not on in, so it reads as an empty string.
    bytes << in.rdbuf();
    if (in.bad()) throw FileError(Describe(path, "cannot read"));
    return std::move(bytes).str();
}

void WriteAtomically(const fs::path& path, std::string_view bytes) {
    AtomicFileWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A path that is already absent returns false; only a real failure throws.
bool Delete(const fs::path& path) {
    std::error_code ec;
    bool existed = fs::remove(path, ec);
    if (ec) throw FileError("cannot delete '" + path.string() + "': " + ec.message());
    return existed;
}
}  // namespace Files

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)), temp_(TemporaryBeside(target_)) {
    // O_EXCL refuses a name that already exists rather than overwriting it.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) throw FileError(Describe(temp_, "cannot create"));
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

void AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (fd_ < 0) throw FileError("write after commit to '" + target_.string() + "'");
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // write may take only part of the data, so the loop moves on by what was accepted and
        // retries when a signal interrupts.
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
    // Rounds down to whole stretches: with 20 MiB pending, 16 MiB is handed over and 4 MiB waits.
    std::uint64_t length = (written_ - flushing_) / kStretch * kStretch;
    ::sync_file_range(fd_, static_cast<off_t>(flushing_), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
    flushing_ += length;  // a refusal only means Commit() flushes more; it changes nothing else
}

void AtomicFileWriter::Commit() {
    if (fd_ < 0) throw FileError("second commit to '" + target_.string() + "'");
    // The flush must precede the rename, or a crash could leave the target name on incomplete
    // data. If it fails, fd_ stays open and the destructor cleans up.
    if (::fsync(fd_) != 0) throw FileError(Describe(temp_, "cannot flush"));
    int fd = fd_;
    // Cleared before close so the destructor cannot close the descriptor a second time.
    fd_ = -1;
    if (::close(fd) != 0) {
        ::unlink(temp_.c_str());
        throw FileError(Describe(temp_, "cannot close"));
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        // Built before unlink, which may overwrite errno.
        std::string message = Describe(target_, "cannot replace");
        ::unlink(temp_.c_str());
        throw FileError(message);
    }
    SyncFolder(target_.parent_path());
}
