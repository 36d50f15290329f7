#include "platform/files/FileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/Files.h"

namespace {
FileError Failure(const std::filesystem::path& path, const char* what) {
    return FileError(std::string(what) + " '" + path.string() + "': " + std::strerror(errno));
}
}  // namespace

FileWriter::FileWriter(const std::filesystem::path& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw Failure(path_, "cannot create");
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
