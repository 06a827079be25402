// Runs inside the game's module before main(). The data folder lives in browser storage: /data,
// where the program keeps its files in this build, is an IndexedDB-backed file system, loaded
// before main() starts and written back to IndexedDB whenever a file in it is finished, renamed
// or removed, so a tab closed after a save loses nothing.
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

function qsWatchDataFolder() {
  var close = FS.close;
  FS.close = function (stream) {
    var written = stream && (stream.flags & 3) !== 0 && qsInDataFolder(stream.path);
    var result = close.apply(this, arguments);
    if (written) qsScheduleSync();
    return result;
  };
  ["rename", "unlink", "rmdir", "mkdir", "truncate"].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path, other) {
      var result = original.apply(this, arguments);
      if (qsInDataFolder(path) || qsInDataFolder(other)) qsScheduleSync();
      return result;
    };
  });
  // Whatever is still unwritten when the player leaves the page.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") qsSyncDataFolder();
  });
}

// For the browser tests and the program: resolves once every change so far is in IndexedDB.
Module.qsFlushDataFolder = function () {
  return new Promise(function (resolve) {
    (function wait() {
      if (!qsSyncRunning && !qsSyncWanted && !qsSyncScheduled) resolve(Module.qsDataSyncs);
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
