// Runs before the program starts: keeps the player's data folder (/data: the preference store
// and the save files) in the browser's IndexedDB. The stored files are read in before main()
// runs; every file written, renamed or deleted there is written back once the frame that did
// it ends. Storage that is full, turned off or missing costs the player nothing but the saving:
// the game plays on from memory, says so once, and never overwrites what was saved before.
//
// Several tabs of the game share one storage, so one tab at a time writes it: the one holding
// the Web Lock "ballchain-data". A tab that does not hold it plays on from what it read, writes
// nothing and says so. The writer lets go of the lock when its tab is hidden (after writing back
// what it changed), and a visible tab waiting for it takes it; a tab that becomes the writer
// reads the stored files in again, and the game reloads its preferences and saves from them,
// before anything of its own is written. A write-back stores only the files this tab changed,
// deletes only the files this tab deleted, and never copies a file over a newer stored one.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = "/data";
  var lockName = "ballchain-data";
  var storage = {
    ready: false,    // the stored files were read in
    writer: false,   // this tab holds the lock and its reload is done: writing back is safe
    syncing: false,  // a write-back runs
    pending: false,  // a write-back is asked for once the current frame ends
    changed: {},     // path -> true: written, renamed or deleted by this tab since the last write-back
    loading: false,  // the stored files are being read in: those writes are not this tab's
    locking: false,  // tabs share the storage through the lock (Web Locks and storage are there)
    release: null,   // lets go of the lock (while it is held)
    waiting: null,   // cancels the request for the lock (while one waits)
    warned: false,
    warn: function (text) {
      if (storage.warned) return;
      storage.warned = true;
      console.warn("ballchain: " + text);
      if (Module.ballchainWarning) Module.ballchainWarning(text);
    },
    // Writes back what this tab changed, now or once the write-back in progress ends; `done`
    // runs when nothing this tab changed is left unwritten (or writing is not this tab's).
    flush: function (done) {
      if (done) storage.afterWrite.push(done);
      if (storage.syncing) return;
      if (!storage.ready || !storage.writer || !Object.keys(storage.changed).length) return storage.wrote();
      storage.syncing = true;
      var paths = Object.keys(storage.changed);
      storage.changed = {};
      writeBack(paths, function (error) {
        storage.syncing = false;
        if (error) {
          storage.warn("your progress cannot be saved in this browser (its storage is full or " +
                       "turned off); the game plays on and keeps what was saved before.");
          console.warn("ballchain: storage: " + error);
        } else if (Module.ballchainSaved) Module.ballchainSaved();
        if (Object.keys(storage.changed).length) storage.flush();
        else storage.wrote();
      });
    },
    afterWrite: [],
    wrote: function () {
      var calls = storage.afterWrite;
      storage.afterWrite = [];
      calls.forEach(function (call) { call(); });
    },
    // Called on every change below /data: one write-back after the current frame.
    touch: function (path) {
      if (!storage.ready || storage.loading || typeof path !== "string" || path.indexOf(folder + "/") !== 0) return;
      storage.changed[path] = true;
      if (storage.pending) return;
      storage.pending = true;
      Promise.resolve().then(function () {
        storage.pending = false;
        storage.flush();
      });
    },
  };
  Module.ballchainStorage = storage;

  FS.mkdir(folder);
  if (typeof indexedDB === "undefined") {
    storage.warn("this browser keeps no data for pages; your progress lasts until the page closes.");
    return;
  }
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    storage.warn("your progress cannot be kept in this browser (" + error + ").");
    return;
  }

  function exists(path) {
    try {
      FS.lookupPath(path);
      return true;
    } catch (error) {
      return false;
    }
  }

  // Stores the given paths as this tab has them: a file or folder it has is put in (with the
  // folders above it), one it lacks is deleted, and one stored later than this tab's copy is
  // left as it is.
  function writeBack(paths, done) {
    var all = {};
    paths.forEach(function (path) {
      all[path] = true;
      for (var up = path.slice(0, path.lastIndexOf("/")); up.length > folder.length; up = up.slice(0, up.lastIndexOf("/")))
        if (exists(up)) all[up] = true;
    });
    IDBFS.getDB(folder, function (error, db) {
      if (error) return done(error);
      var failed = null;
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (e) {
        return done(e);
      }
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = function () { done(failed); };
      transaction.onerror = function (event) {
        failed = failed || transaction.error || "the write was refused";
        event.preventDefault();
      };
      transaction.onabort = function () { done(failed || transaction.error || "the write was cut off"); };
      var step = function (error) {
        if (error && !failed) failed = error;
      };
      Object.keys(all).sort().forEach(function (path) {
        if (!exists(path)) return IDBFS.removeRemoteEntry(store, path, step);
        IDBFS.loadLocalEntry(path, function (error, entry) {
          if (error) return step(error);
          IDBFS.loadRemoteEntry(store, path, function (error, stored) {
            if (error) return step(error);
            if (stored && stored.timestamp && stored.timestamp.getTime() > entry.timestamp.getTime()) {
              console.warn("ballchain: " + path + " is kept as stored: it is newer than this tab's copy");
              return;
            }
            IDBFS.storeRemoteEntry(store, path, entry, step);
          });
        });
      });
    });
  }

  var close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir;
  FS.close = function (stream) {
    var path = stream && stream.path;
    var wrote = stream && (stream.flags & 3) !== 0;  // opened for writing (O_WRONLY or O_RDWR)
    var result = close.apply(FS, arguments);
    if (wrote) storage.touch(path);
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    storage.touch(from);
    storage.touch(to);
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    storage.touch(path);
    return result;
  };
  FS.rmdir = function (path) {
    var result = rmdir.apply(FS, arguments);
    storage.touch(path);
    return result;
  };

  // The game's side (platform/web/WebStorage.cpp): once it runs it asks state() itself, and
  // hears of every change; `show`: a visible tab that another one keeps from writing, which the
  // game tells the player.
  storage.state = function () {
    if (!storage.locking) return 2;  // nothing to lock: this tab writes what it can
    return storage.writer ? 0 : 1;
  };
  function tell(show) {
    if (storage.attached && Module._ballchain_storage_decided) Module._ballchain_storage_decided(storage.state(), show ? 1 : 0);
  }

  // Reads the stored files in over this tab's (what this tab changed without the lock goes).
  function readStored(done) {
    storage.loading = true;
    FS.syncfs(true, function (error) {
      storage.loading = false;
      storage.changed = {};
      done(error);
    });
  }

  function becomeReader() {
    storage.writer = false;
    tell(!document.hidden);
  }

  // The lock is ours: read the stored files in again (unless they are being read for the start),
  // and have the game reload its preferences and saves, before this tab writes anything.
  function becomeWriter(release) {
    storage.release = release;
    storage.waiting = null;
    if (!storage.ready) {
      storage.writer = true;  // the start reads the files in
      return;
    }
    readStored(function (error) {
      if (storage.release !== release) return;  // hidden meanwhile: the lock is gone again
      if (error) {
        storage.warn("your saved progress cannot be read in this browser (" + error + "); the game plays on " +
                     "without saving, so nothing saved before is overwritten.");
        return;  // the lock stays held, so no other tab writes over what this one could not read
      }
      storage.writer = true;
      tell(false);  // the game reads its preferences and saves back, and takes its notice down
    });
  }

  // Asks for the lock: at once or not at all (`wait` false), else once it is free.
  function requestLock(wait, answered) {
    var options = { ifAvailable: !wait };
    if (wait && typeof AbortController !== "undefined") {
      storage.waiting = new AbortController();
      options.signal = storage.waiting.signal;
    }
    navigator.locks.request(lockName, options, function (lock) {
      if (!lock) {
        if (answered) answered(false);
        return;
      }
      var held = new Promise(function (release) { becomeWriter(release); });
      if (answered) answered(true);
      return held;
    }).catch(function () {});  // a request given up while it waited
  }

  function letGo() {
    if (!storage.release) return;
    var release = storage.release;
    storage.release = null;
    storage.writer = false;
    tell(false);
    release();
  }

  function start() {
    readStored(function (error) {
      if (error) {
        storage.warn("your saved progress cannot be read in this browser (" + error + "); the game plays on " +
                     "without saving, so nothing saved before is overwritten.");
        storage.locking = false;  // nothing is written back, so there is nothing to share
        letGo();
      } else storage.ready = true;
      removeRunDependency("ballchain-storage");
      if (!error && !storage.writer) {
        becomeReader();
        if (!document.hidden) requestLock(true);
      }
    });
  }

  addRunDependency("ballchain-storage");
  if (!navigator.locks) {
    // Without Web Locks nothing keeps two tabs from writing at once: this one writes, and says so.
    console.warn("ballchain: this browser cannot tell its tabs apart for saving (no Web Locks); " +
                 "with the game open in two tabs, one may write over the other's progress.");
    storage.writer = true;
    start();
  } else {
    storage.locking = true;
    if (document.hidden)
      start();  // a tab opened in the background asks for the lock once it is shown
    else
      requestLock(false, start);
  }

  document.addEventListener("visibilitychange", function () {
    if (!navigator.locks) {
      if (document.visibilityState === "hidden") storage.flush();
      return;
    }
    if (document.visibilityState === "hidden") {
      if (storage.waiting) {
        storage.waiting.abort();
        storage.waiting = null;
      }
      if (storage.release) storage.flush(letGo);
    } else if (storage.ready && storage.locking && !storage.release && !storage.waiting) {
      // The lock at once if it is free; else this tab says it keeps nothing, and waits.
      requestLock(false, function (got) {
        if (got) return;
        becomeReader();
        if (!document.hidden) requestLock(true);
      });
    }
  });
});
