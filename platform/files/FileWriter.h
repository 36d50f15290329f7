#pragma once
#include <cstddef>
#include <filesystem>
#include <string_view>

/// A file created or emptied for writing, in place (for scratch files; use AtomicFileWriter in
/// platform/Files.h for files that must survive a crash). Throws FileError on failure.
class FileWriter {
public:
    explicit FileWriter(const std::filesystem::path& path);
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
