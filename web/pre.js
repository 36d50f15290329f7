// Runs before the program starts: keeps the player's data folder (/data: the preference store
// and the save files) in the browser's IndexedDB. The stored files are read in before main()
// runs; every file written, renamed or deleted there is written back once the frame that did
// it ends. Storage that is full, turned off or missing costs the player nothing but the saving:
// the game plays on from memory, says so once, and never overwrites what was saved before.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = "/data";
  var storage = {
    ready: false,   // the stored files were read in: writing back is safe
    syncing: false,
    dirty: false,
    pending: false,
    warned: false,
    warn: function (text) {
      if (storage.warned) return;
      storage.warned = true;
      console.warn("ballchain: " + text);
      if (Module.ballchainWarning) Module.ballchainWarning(text);
    },
    // Writes the folder back now (or as soon as the write in progress ends).
    flush: function () {
      if (!storage.ready) return;
      if (storage.syncing) {
        storage.dirty = true;
        return;
      }
      storage.syncing = true;
      storage.dirty = false;
      FS.syncfs(false, function (error) {
        storage.syncing = false;
        if (error) storage.warn("your progress cannot be saved in this browser (its storage is full or " +
                                "turned off); the game plays on and keeps what was saved before.");
        else if (Module.ballchainSaved) Module.ballchainSaved();
        if (storage.dirty) storage.flush();
      });
    },
    // Called on every change below /data: one write-back after the current frame.
    changed: function (path) {
      if (!storage.ready || typeof path !== "string" || path.indexOf(folder + "/") !== 0) return;
      storage.dirty = true;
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
  var close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.close = function (stream) {
    var path = stream && stream.path;
    var result = close.apply(FS, arguments);
    storage.changed(path);
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(FS, arguments);
    storage.changed(to);
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(FS, arguments);
    storage.changed(path);
    return result;
  };
  addRunDependency("ballchain-storage");
  FS.syncfs(true, function (error) {
    if (error) storage.warn("your saved progress cannot be read in this browser (" + error + "); the game " +
                            "plays on without saving, so nothing saved before is overwritten.");
    else storage.ready = true;
    removeRunDependency("ballchain-storage");
  });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") storage.flush();
  });
});
