// Runs inside the game's module before main(). The data folder lives in browser storage: /data,
// where the program keeps its files in this build, is an IndexedDB-backed file system, loaded
// before main() starts. Whenever a file in it is finished, renamed or removed, the change is
// written straight through to IndexedDB (and the whole folder written back after), and the page's
// hide and unload events write through whatever is left, so a tab closed or reloaded right after a
// save loses nothing.
var QS_DATA_ROOT = "/data";

Module.qsDataRoot = QS_DATA_ROOT;
Module.qsDataSyncs = 0;

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
Module.preRun.push(function qsMountDataFolder() {
  FS.mkdirTree(QS_DATA_ROOT);
  FS.mount(IDBFS, {}, QS_DATA_ROOT);
  addRunDependency("qs-data-folder");
  FS.syncfs(true, function (error) {
    if (error) {
      // Without IndexedDB (a private window, storage switched off) the game still runs; its
      // files just do not outlive the page.
      err("The saved game could not be read from browser storage: " + error +
          "; progress will not be kept after this page closes.");
    }
    Module.qsDataLoaded = !error;
    qsWatchDataFolder();
    removeRunDependency("qs-data-folder");
  });
});

// One write-back at a time; changes made while one runs are written by the next.
var qsSyncRunning = false;
var qsSyncWanted = false;

function qsSyncDataFolder() {
  if (qsSyncRunning) {
    qsSyncWanted = true;
    return;
  }
  qsSyncRunning = true;
  qsSyncWanted = false;
  FS.syncfs(false, function (error) {
    qsSyncRunning = false;
    if (error) err("The game could not be saved to browser storage: " + error);
    else Module.qsDataSyncs++;
    if (qsSyncWanted) qsSyncDataFolder();
  });
}

// Collects the changes of one burst of file work (a save writes a temporary file and renames it)
// into one write-back after the current task.
var qsSyncScheduled = false;
function qsScheduleSync() {
  if (qsSyncScheduled) return;
  qsSyncScheduled = true;
  setTimeout(function () {
    qsSyncScheduled = false;
    qsSyncDataFolder();
  }, 0);
}

function qsInDataFolder(path) {
  return typeof path === "string" &&
         (path === QS_DATA_ROOT || path.indexOf(QS_DATA_ROOT + "/") === 0);
}

// Paths in the data folder changed since they were last written through to IndexedDB.
var qsChangedPaths = {};
var qsWriteThroughQueued = false;

// Writes the changed paths straight into IndexedDB, in one transaction begun at once: unlike the
// full write-back, which first reads what IndexedDB holds, nothing waits before the writing
// starts, so a page that goes away right after a save (a reload in the same instant) keeps it.
function qsWriteThrough() {
  qsWriteThroughQueued = false;
  var paths = Object.keys(qsChangedPaths);
  if (!paths.length) return;
  var db = IDBFS.dbs[QS_DATA_ROOT];
  if (!db) {
    // Not connected (browser storage unavailable): the full write-back reports it.
    qsScheduleSync();
    return;
  }
  qsChangedPaths = {};
  var transaction;
  try {
    transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
  } catch (error) {
    err("The game could not be saved to browser storage: " + error);
    qsScheduleSync();
    return;
  }
  var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
  paths.forEach(function (path) {
    var exists = true;
    try {
      FS.stat(path);
    } catch (missing) {
      exists = false;
    }
    if (!exists) {
      store.delete(path);
      return;
    }
    IDBFS.loadLocalEntry(path, function (error, entry) {
      if (!error) store.put(entry, path);
    });
  });
  transaction.onerror = function (event) {
    event.preventDefault();
    err("The game could not be saved to browser storage: " + transaction.error);
    // The full write-back tries again.
    qsScheduleSync();
  };
  if (transaction.commit) transaction.commit();
}

function qsFileChanged(path) {
  if (!qsInDataFolder(path) || path === QS_DATA_ROOT) return;
  qsChangedPaths[path] = true;
  // One transaction for the burst of one task (a save writes a temporary file and renames it).
  if (!qsWriteThroughQueued) {
    qsWriteThroughQueued = true;
    Promise.resolve().then(qsWriteThrough);
  }
  qsScheduleSync();
}

function qsWatchDataFolder() {
  var close = FS.close;
  FS.close = function (stream) {
    var written = stream && (stream.flags & 3) !== 0 && qsInDataFolder(stream.path);
    var path = stream && stream.path;
    var result = close.apply(this, arguments);
    if (written) qsFileChanged(path);
    return result;
  };
  ["rename", "unlink", "rmdir", "mkdir", "truncate"].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path, other) {
      var result = original.apply(this, arguments);
      if (qsInDataFolder(path)) qsFileChanged(path);
      if (name === "rename" && qsInDataFolder(other)) qsFileChanged(other);
      return result;
    };
  });
  // Whatever is still unwritten when the player leaves the page: written through at once (the
  // page may not live to see another task), then the full write-back as a second chance.
  function leaving() {
    qsWriteThrough();
    qsSyncDataFolder();
  }
  window.addEventListener("pagehide", leaving);
  window.addEventListener("beforeunload", leaving);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") leaving();
  });
}

// For the browser tests and the program: resolves once every change so far is in IndexedDB.
Module.qsFlushDataFolder = function () {
  return new Promise(function (resolve) {
    (function wait() {
      if (!qsSyncRunning && !qsSyncWanted && !qsSyncScheduled && !qsWriteThroughQueued) resolve(Module.qsDataSyncs);
      else setTimeout(wait, 10);
    })();
  });
};

// Counts the frames the program's main loop has run, for the page (its loading cover goes at the
// first) and the browser tests.
Module.qsFrames = 0;
Module.postMainLoop = function () {
  Module.qsFrames++;
  if (Module.onFrame) Module.onFrame(Module.qsFrames);
};
