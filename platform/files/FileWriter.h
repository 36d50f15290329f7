#pragma once
#include <cstddef>
#include <filesystem>
#include <string_view>

/// A regular file created or emptied for writing, in place (for scratch files; use
/// AtomicFileWriter in platform/files/Files.h for files that must survive a crash). A new file
/// gets `mode` (less the umask). Throws FileError on failure, also when something other than a
/// regular file (a folder, a FIFO, a device) stands at the path; that is then left as it is.
class FileWriter {
public:
    explicit FileWriter(const std::filesystem::path& path, unsigned mode = 0644);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    /// Appends all `size` bytes.
    void Write(const void* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    /// Closes the file, reporting a failure that closing reveals. The destructor closes silently.
    void Close();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};
