#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

/// A file operation that failed; the message names the file and the cause.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file longer than its reader accepts; nothing of it was read.
class FileTooLargeError : public FileError {
public:
    using FileError::FileError;
};

/// What tells one version of a file from another: where it lives (device, inode), its size and
/// its last change. A write or a replacement by another program changes it.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};

namespace Files {
/// The stamp of the file at `path` now, or nothing when there is none.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

/// Permissions of the player's own files (saves, preferences, their plain temporary files).
inline constexpr unsigned kPrivateFile = 0600;
/// Permissions of files anyone may read (screenshots, tools' output in the asset folder).
inline constexpr unsigned kSharedFile = 0644;

/// The whole of a regular file as bytes. Throws FileError when it cannot be read, also when the
/// path is a folder, a FIFO or a device.
std::string ReadAll(const std::filesystem::path& path);
/// As ReadAll, but a file longer than `limit` bytes is refused with FileTooLargeError before any
/// of it is read.
std::string ReadAll(const std::filesystem::path& path, std::uint64_t limit);

/// Replaces `path` with `bytes` crash-safely: a new file beside it is written, flushed to disk,
/// renamed over the old one, and the folder is flushed. After a crash the file holds either the
/// old or the new content, never a mix. Throws FileError; the old file is then untouched.
void WriteAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = kSharedFile);

/// How many files set aside under one name and suffix are kept: the oldest go first.
inline constexpr int kSetAsideKept = 3;

/// Renames `path` aside to `<path><suffix>`, or `<path><suffix>.2`, `.3`, ... (one past the
/// highest number there), so that no earlier file set aside is replaced. At most `kept` such
/// files stay: the oldest (lowest numbers) are removed first, regular files only. Returns the
/// new name. Throws FileError when it cannot be renamed.
std::filesystem::path SetAside(const std::filesystem::path& path, const std::string& suffix, int kept = kSetAsideKept);

/// Creates `folder` and every missing parent, each one the owner's only (0700 whatever the
/// umask); folders that exist keep their mode. Throws FileError.
void CreateFolders(const std::filesystem::path& folder);

/// Makes an empty file at `path` with exactly `mode` (whatever the umask) when nothing has that
/// name yet, so that a stream opened on it afterwards writes a file of that mode; anything
/// already there is left as it is. Never throws: the stream's own opening reports failures.
void CreateWithMode(const std::filesystem::path& path, unsigned mode = kPrivateFile);

/// Removes the temporary files that writers of `target` killed before they committed left
/// beside it (regular files that no live writer holds). Every AtomicFileWriter does this first;
/// a program that owns a folder may also do it at start. Never throws.
void RemoveStaleTemporaries(const std::filesystem::path& target);

/// Removes `path` when it is a regular file (a link, folder or FIFO there is left alone);
/// returns whether it removed one. Never throws.
bool RemoveRegularFile(const std::filesystem::path& path);

bool Exists(const std::filesystem::path& path);
/// Deletes the file if it exists; returns whether it existed. Throws FileError on failure.
bool Delete(const std::filesystem::path& path);
}  // namespace Files

/// Streams a replacement for a file: write chunks, then Commit() to put it in place crash-safely
/// (flush, rename, flush the folder). Destroyed without Commit() it removes its temporary file
/// and leaves the old file untouched. Where the system can, the new file has no name until
/// Commit(), so a writer killed before it leaves nothing behind. Otherwise, and for the moment
/// before the rename, it is ".<name>.tmp-<pid>-<random>" beside the target, created exclusively
/// (never an existing name, never through a link) and locked while in use; construction removes
/// the temporaries that killed writers of the same target left (regular, unlocked files only),
/// so crashes never pile files up. The new file has exactly
/// `mode`, whatever the umask. Only a regular file is ever replaced: with a link, folder, FIFO or
/// device at the target, construction throws FileError and leaves it as it is.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target, unsigned mode = Files::kSharedFile);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(const void* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    void Commit();

private:
    void StartWriteback();
    void OpenTemporary(unsigned mode);
    void Name();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool named_ = false;          // the file has its temporary name (else it has none yet)
    std::uint64_t written_ = 0;   // bytes written so far
    std::uint64_t flushing_ = 0;  // bytes already handed to the disk
};
