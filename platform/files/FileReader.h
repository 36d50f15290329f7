#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>

/// A regular file opened for reading from its start. Throws FileError (platform/files/Files.h) on
/// failure, also when the path is a folder, a FIFO or a device.
class FileReader {
public:
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    /// Reads up to `size` bytes; fewer only at the end of the file. Returns the count read.
    std::size_t Read(void* data, std::size_t size);
    /// The file's length in bytes now.
    std::uint64_t Size() const;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};
