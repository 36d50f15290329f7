#pragma once
#include <filesystem>
#include <functional>

/// One writer per data folder: the process that holds the lock on the folder writes the
/// player's data (preference store, saves); any other copy of the game on the same folder plays
/// on with what is stored and writes nothing. The lock is the system's (flock on the open
/// folder), so it goes with the process that held it, however that process ends: a crashed game
/// never blocks the next. Where the file system cannot lock, the process counts as the writer.
class WriterLock {
public:
    enum class State { Writer, Reader, Unsupported };

    /// Lets go of the lock of the folder held so far, if any, and tries for `folder`'s.
    static State Take(const std::filesystem::path& folder);
    /// Lets go of the lock; the process then writes nothing until Take() is called again.
    static void Release();
    /// Whether this process may write the data folder now. A reader tries for the lock again;
    /// when it gets it, the handlers of OnBecomingWriter run first (they read what is stored
    /// back into memory), then it answers true.
    static bool MayWrite();
    /// The state as last found, without trying again.
    static State Current();
    /// Whether the current state lets this process write (Writer or Unsupported).
    static bool IsWriter() { return Current() != State::Reader; }

    /// For a backend that decides the writer outside the process (a browser tab holds its page's
    /// Web Lock, and all tabs run in one process's file system): from now on Take and MayWrite
    /// keep the state last decided here, and the backend tells the player. Writer or
    /// Unsupported after a decided Reader runs the OnBecomingWriter handlers first.
    static void Decide(State state);
    /// Back to the folder's lock after Decide (tests); nothing is locked until the next Take.
    static void LetTheFolderDecide();

    /// `handler` runs when this process turns from reader to writer. Returns an id for Remove.
    static int OnBecomingWriter(std::function<void()> handler);
    static void RemoveHandler(int id);
};
