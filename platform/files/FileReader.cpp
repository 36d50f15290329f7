/*
 * Wraps a POSIX descriptor that the constructor opens and checks and the destructor closes. Read()
 * advances the descriptor's own offset, so successive calls continue where the last one stopped,
 * while Size() leaves that offset alone.
 */
#include "platform/files/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/Files.h"

namespace {
// Reads errno, so call it before anything else can change it.
FileError Failure(const std::filesystem::path& path, const char* what) {
    return FileError(std::string(what) + " '" + path.string() + "': " + std::strerror(errno));
}
}  // namespace

// Opened without blocking, so that a FIFO or a device in a file's place is refused at once
// instead of waiting for a writer that never comes.
FileReader::FileReader(const std::filesystem::path& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw Failure(path_, "cannot open");
    struct stat info {};
    // A throwing constructor never reaches the destructor, so this branch closes the descriptor
    // itself.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw FileError("cannot open '" + path_.string() + "': not a regular file");
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t FileReader::Read(void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    std::size_t total = 0;
    while (total < size) {
        // One call may deliver less than asked: if 6 of 10 bytes arrive, the next asks for 4 at
        // offset 6.
        ssize_t got = ::read(fd_, bytes + total, size - total);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Failure(path_, "cannot read");
        }
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

std::uint64_t FileReader::Size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throw Failure(path_, "cannot query");
    return static_cast<std::uint64_t>(info.st_size);
}
