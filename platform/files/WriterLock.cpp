#include "platform/files/WriterLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace {
struct Lock {
    int fd = -1;  // the folder, opened; holds the lock while the state is Writer
    std::filesystem::path folder;
    WriterLock::State state = WriterLock::State::Unsupported;
    std::map<int, std::function<void()>> handlers;
    int nextId = 1;
    bool decided = false;  // the backend decides (Decide), not the folder's lock
};

Lock& L() {
    static Lock lock;
    return lock;
}

bool Unsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL; }

// Tries for the lock without waiting: Writer, Reader while another process holds it.
WriterLock::State TryLock(Lock& l) {
    if (::flock(l.fd, LOCK_EX | LOCK_NB) == 0) return WriterLock::State::Writer;
    if (errno == EWOULDBLOCK) return WriterLock::State::Reader;
    const int error = errno;
    Log::Warning("the data folder '" + l.folder.string() + "' cannot be locked (" + std::strerror(error) +
                 "); this copy of the game writes it, and another copy on the same folder would too");
    return WriterLock::State::Unsupported;
}

// This copy now writes: what the other stored is read back first.
void TakeOver(Lock& l) {
    l.state = WriterLock::State::Writer;
    Log::Info("this copy of the game now writes the data folder '" + l.folder.string() +
              "'; it reads what is stored first");
    std::vector<std::function<void()>> handlers;
    for (auto& [id, handler] : l.handlers) handlers.push_back(handler);
    for (auto& handler : handlers) handler();
}
}  // namespace

WriterLock::State WriterLock::Take(const std::filesystem::path& folder) {
    Lock& l = L();
    if (l.decided) {
        l.folder = folder;
        return l.state;
    }
    Release();
    l.folder = folder;
    l.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (l.fd < 0) {
        // No folder to lock (it could not be made): nothing can be written there anyway, and the
        // writes themselves report why.
        l.state = State::Unsupported;
        return l.state;
    }
    l.state = TryLock(l);
    if (l.state == State::Reader)
        Log::Warning("another copy of the game is using the data folder '" + folder.string() +
                     "': this copy plays on with what is stored, and its progress is not kept");
    return l.state;
}

void WriterLock::Release() {
    Lock& l = L();
    if (l.fd >= 0) ::close(l.fd);  // the lock goes with it
    l.fd = -1;
    if (!l.decided) l.state = State::Unsupported;
}

bool WriterLock::MayWrite() {
    Lock& l = L();
    if (l.state != State::Reader) return true;
    if (l.decided) return false;
    if (::flock(l.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK || !Unsupported(errno)) return false;
    }
    TakeOver(l);
    return true;
}

void WriterLock::Decide(State state) {
    Lock& l = L();
    // Before the first decision the folder's lock spoke, and nothing was read under this one.
    const bool wasReader = l.decided && l.state == State::Reader;
    if (l.fd >= 0) ::close(l.fd);
    l.fd = -1;
    l.decided = true;
    if (wasReader && state != State::Reader) TakeOver(l);
    l.state = state;
}

void WriterLock::LetTheFolderDecide() {
    Lock& l = L();
    l.decided = false;
    l.state = State::Unsupported;
}

WriterLock::State WriterLock::Current() { return L().state; }

int WriterLock::OnBecomingWriter(std::function<void()> handler) {
    Lock& l = L();
    l.handlers[l.nextId] = std::move(handler);
    return l.nextId++;
}

void WriterLock::RemoveHandler(int id) { L().handlers.erase(id); }
