#include "platform/files/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/Files.h"

namespace {
FileError Failure(const std::filesystem::path& path, const char* what) {
    return FileError(std::string(what) + " '" + path.string() + "': " + std::strerror(errno));
}
}  // namespace

// Opened without emptying and without blocking first: only once it is known to be a regular
// file is it emptied, so a FIFO never hangs the writer and a device is never written to.
FileWriter::FileWriter(const std::filesystem::path& path, unsigned mode) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, static_cast<mode_t>(mode));
    if (fd_ < 0) throw Failure(path_, "cannot create");
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw FileError("cannot write '" + path_.string() + "': not a regular file");
    }
    if (::ftruncate(fd_, 0) != 0) {
        FileError failure = Failure(path_, "cannot empty");
        ::close(fd_);
        fd_ = -1;
        throw failure;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileWriter::~FileWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void FileWriter::Write(const void* data, std::size_t size) {
    if (fd_ < 0) throw FileError("write after close to '" + path_.string() + "'");
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw Failure(path_, "cannot write");
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void FileWriter::Close() {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw Failure(path_, "cannot close");
}
