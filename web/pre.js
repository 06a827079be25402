// Runs inside the game's module before main(). The data folder lives in browser storage: /data,
// where the program keeps its files in this build, is an in-memory folder filled from IndexedDB
// before main() starts. Whenever a file in it is finished, renamed or removed, the change is
// written straight through to IndexedDB in a transaction begun at once, and the page's hide and
// unload events write through whatever is left, so a tab closed or reloaded right after a save
// loses nothing.
//
// One page per origin writes: the first to take the writer lock. Another tab of the game waits,
// says so, and starts once the first has closed; it never reads or writes the folder meanwhile.
// A write the browser refuses (storage full, site data cleared or blocked) is reported to the
// page and tried again until it succeeds; a browser that cannot keep the folder at all (no
// IndexedDB, storage switched off) still plays, with a notice that progress will not be kept.
var QS_DATA_ROOT = "/data";
// The stored form of the folder, as earlier builds kept it: one database named after the folder,
// one object store of entries {timestamp, mode, contents} keyed by path, with a timestamp index.
var QS_DB_VERSION = 21;
var QS_DB_STORE = "FILE_DATA";
var QS_WRITER_LOCK = "quillstead-data-folder";
// Refused writes are tried again after 1 s, then twice as long each time, up to this.
var QS_RETRY_MAX_MS = 30000;

Module.qsDataRoot = QS_DATA_ROOT;
// Write-backs the browser confirmed and refused, for the browser tests.
Module.qsDataSyncs = 0;
Module.qsDataFailures = 0;
// Whether this page keeps the folder in browser storage at all (false until it has been read).
Module.qsDataKept = false;
Module.qsDataLoaded = false;

// What the page is told about storage. `state` is one of "waiting" (another tab has the game),
// "starting" (it has gone, this page loads), "not-kept" (what this page does is not kept),
// "failing" (saving is refused for now) and "kept".
// The page shows `text` to the player; it is also logged once.
var qsNoticeShown = "";
function qsNotice(state, text) {
  Module.qsStorageState = state;
  Module.qsStorageNotice = text || "";
  if (text && text !== qsNoticeShown) err(text);
  qsNoticeShown = text || "";
  if (Module.onStorageNotice) Module.onStorageNotice(state, text || "");
}

function qsReason(error) {
  var name = error && error.name;
  if (name === "QuotaExceededError") return "the browser's storage for this page is full";
  if (name === "InvalidStateError" || name === "qsClosed")
    return "the browser's storage for this page was cleared or blocked";
  if (name === "UnknownError") return "the browser's storage for this page is not available";
  var text = error && error.message ? error.message : String(error || "no reason given");
  return text.replace(/\.$/, "");
}

// What still keeps saving from working, by part: "files" (the data folder) and "prefs" (the
// preference store in localStorage, reported by the program). The notice names the first.
var qsProblems = {};
Module.qsStorageProblem = function (part, reason) {
  if (reason) qsProblems[part] = reason;
  else delete qsProblems[part];
  qsTellStorage();
};

// Why this page keeps nothing (or not everything), once known: the folder could not be opened or
// read, or the program found no usable storage for its preferences.
var qsNotKeptReason = null;

function qsTellStorage() {
  if (Module.qsStorageState === "waiting") return;
  if (qsNotKeptReason) {
    qsNotice("not-kept", "This browser does not let the game store its progress (" + qsNotKeptReason +
             "), so progress will not be kept after this page closes.");
    return;
  }
  var parts = Object.keys(qsProblems);
  if (!parts.length) {
    qsNotice("kept", "");
    return;
  }
  qsNotice("failing", "Your progress could not be saved: " + qsProblems[parts[0]] +
           ". The game keeps trying; keep this tab open until this notice goes.");
}

function qsNotKept(reason) {
  Module.qsDataKept = false;
  if (!qsNotKeptReason) qsNotKeptReason = reason;
  qsTellStorage();
}

// Called by the program when its preferences cannot be stored at all and live in memory.
Module.qsPrefsNotKept = function (reason) {
  if (!qsNotKeptReason) qsNotKeptReason = reason;
  qsTellStorage();
};

// Calls `start` once this page is the one writer of the origin's saved game. The browser's Web
// Locks are released with the page however it ends (closed, reloaded, killed), so a tab that
// crashed never blocks the next. Pages served outside a secure context have no Web Locks; there
// the tabs ask each other over a broadcast channel, where a page that is gone cannot answer.
function qsBecomeWriter(start) {
  var waiting = function () {
    qsNotice("waiting", "Quillstead is already open in another tab. Play it there, or close that " +
             "tab and the game starts here.");
  };
  var begin = function () {
    if (Module.qsStorageState === "waiting") qsNotice("starting", "");
    start();
  };
  var locks = typeof navigator !== "undefined" ? navigator.locks : null;
  if (locks && typeof locks.request === "function") {
    var holdForever = function () { return new Promise(function () {}); };
    locks.request(QS_WRITER_LOCK, { ifAvailable: true }, function (lock) {
      if (lock) {
        begin();
        return holdForever();
      }
      waiting();
      locks.request(QS_WRITER_LOCK, function () {
        begin();
        return holdForever();
      });
      return null;
    }).catch(function (error) {
      err("The browser refused the game's tab lock (" + qsReason(error) + "); the tabs ask each other instead.");
      qsWriterByChannel(waiting, begin);
    });
    return;
  }
  qsWriterByChannel(waiting, begin);
}

// A playing tab answers every question. An answer can come late (a busy tab, or a long task on a
// renderer the tabs share), so an answer heard at any time counts, and a tab starts only after
// several questions in a row went unanswered.
var QS_CHANNEL_ASK_MS = 500;
var QS_CHANNEL_SILENT_ASKS = 5;
var QS_CHANNEL_RETRY_MS = 1000;

function qsWriterByChannel(waiting, begin) {
  if (typeof BroadcastChannel === "undefined") {
    begin();
    return;
  }
  var channel = new BroadcastChannel(QS_WRITER_LOCK);
  var writing = false;
  var answered = false;
  var silentAsks = 0;
  channel.onmessage = function (event) {
    if (event.data === "is-anyone-playing" && writing) channel.postMessage("playing");
    else if (event.data === "playing" && !writing) answered = true;
  };
  (function ask() {
    channel.postMessage("is-anyone-playing");
    setTimeout(function () {
      if (answered) {
        answered = false;
        silentAsks = 0;
        if (Module.qsStorageState !== "waiting") waiting();
        setTimeout(ask, QS_CHANNEL_RETRY_MS);
        return;
      }
      if (++silentAsks < QS_CHANNEL_SILENT_ASKS) {
        ask();
        return;
      }
      writing = true;
      begin();
    }, QS_CHANNEL_ASK_MS);
  })();
}

function qsInDataFolder(path) {
  return typeof path === "string" && path.indexOf(QS_DATA_ROOT + "/") === 0;
}

// The open database, or null until (re)connected.
var qsDb = null;
// Stored entries this page could not take into the folder: never removed by a write-back.
var qsUnreadPaths = {};

function qsOpenDatabase(callback) {
  var factory = null;
  try {
    factory = typeof indexedDB !== "undefined" ? indexedDB : null;
  } catch (error) {
    return callback(error);
  }
  if (!factory) return callback(new Error("no IndexedDB"));
  var request;
  try {
    request = factory.open(QS_DATA_ROOT, QS_DB_VERSION);
  } catch (error) {
    return callback(error);
  }
  request.onupgradeneeded = function () {
    var db = request.result;
    var store = db.objectStoreNames.contains(QS_DB_STORE) ? request.transaction.objectStore(QS_DB_STORE)
                                                          : db.createObjectStore(QS_DB_STORE);
    if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
  };
  request.onsuccess = function () {
    var db = request.result;
    // The browser closes a connection whose storage went away (site data cleared, storage
    // blocked): the next write opens a new one and writes the whole folder again.
    db.onclose = function () {
      if (qsDb !== db) return;
      qsDb = null;
      qsWriteFailed(true, { name: "qsClosed" });
    };
    db.onversionchange = function () {
      db.close();
      if (qsDb === db) qsDb = null;
    };
    callback(null, db);
  };
  request.onerror = function (event) {
    event.preventDefault();
    callback(request.error || new Error("IndexedDB did not open"));
  };
}

// Fills the folder from the stored entries, parents before what they hold.
function qsReadFolder(db, callback) {
  var transaction;
  try {
    transaction = db.transaction([QS_DB_STORE], "readonly");
  } catch (error) {
    return callback(error);
  }
  var entries = {};
  var cursorRequest = transaction.objectStore(QS_DB_STORE).openCursor();
  cursorRequest.onsuccess = function () {
    var cursor = cursorRequest.result;
    if (!cursor) return;
    entries[cursor.primaryKey] = cursor.value;
    cursor.continue();
  };
  transaction.oncomplete = function () {
    Object.keys(entries).sort().forEach(function (path) {
      var entry = entries[path];
      var usable = qsInDataFolder(path) && entry && typeof entry === "object" && typeof entry.mode === "number" &&
                   (FS.isDir(entry.mode) || (FS.isFile(entry.mode) && ArrayBuffer.isView(entry.contents)));
      if (usable) {
        IDBFS.storeLocalEntry(path, entry, function (error) {
          if (error) usable = false;
        });
      }
      if (!usable) {
        qsUnreadPaths[path] = true;
        err("The stored entry " + path + " is not a file or folder the game can read; it is left as it is.");
      }
    });
    callback(null);
  };
  transaction.onabort = function () {
    callback(transaction.error || new Error("reading the stored files was cut off"));
  };
}

Module.preRun = Module.preRun || [];
if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
Module.preRun.push(function qsMountDataFolder() {
  FS.mkdirTree(QS_DATA_ROOT);
  FS.mount(MEMFS, {}, QS_DATA_ROOT);
  addRunDependency("qs-data-folder");
  qsBecomeWriter(function () {
    qsOpenDatabase(function (error, db) {
      if (error) {
        qsNotKept(qsReason(error));
        removeRunDependency("qs-data-folder");
        return;
      }
      qsReadFolder(db, function (readError) {
        if (readError) {
          // What is stored may be a saved game this page could not read: it is never written over.
          db.close();
          qsNotKept("the saved game could not be read: " + qsReason(readError));
        } else {
          qsDb = db;
          Module.qsDataKept = true;
          Module.qsDataLoaded = true;
          qsWatchDataFolder();
          qsTellStorage();
        }
        removeRunDependency("qs-data-folder");
      });
    });
  });
});

// Paths in the data folder changed since they were last written through to IndexedDB, and
// whether the next write-back writes the whole folder (after a refused one, or a new connection).
var qsChangedPaths = {};
var qsWriteAll = false;
var qsWriteQueued = false;
var qsWritesInFlight = 0;
var qsConnecting = false;
var qsRetryTimer = null;
var qsRetryDelayMs = 1000;

function qsLocalPaths() {
  var paths = [];
  (function walk(folder) {
    FS.readdir(folder).forEach(function (name) {
      if (name === "." || name === "..") return;
      var path = folder + "/" + name;
      paths.push(path);
      if (FS.isDir(FS.stat(path).mode)) walk(path);
    });
  })(QS_DATA_ROOT);
  return paths;
}

function qsExists(path) {
  try {
    FS.stat(path);
    return true;
  } catch (missing) {
    return false;
  }
}

// Writes the changed paths (or the whole folder) into IndexedDB in one transaction, begun at
// once: nothing waits before the writing starts, so a page that goes away right after a save (a
// reload in the same instant) keeps it. Transactions run in the order they were begun, so a
// later one never lands under an earlier one.
function qsWriteBack() {
  qsWriteQueued = false;
  if (!Module.qsDataKept) return;
  var all = qsWriteAll;
  var paths = all ? qsLocalPaths() : Object.keys(qsChangedPaths);
  if (!all && !paths.length) return;
  if (!qsDb) {
    qsConnect();
    return;
  }
  qsChangedPaths = {};
  qsWriteAll = false;
  var transaction;
  try {
    transaction = qsDb.transaction([QS_DB_STORE], "readwrite");
  } catch (error) {
    // The connection is gone (closed under the page): a new one writes everything.
    qsDb = null;
    qsWriteFailed(true, error);
    return;
  }
  qsWritesInFlight++;
  transaction.oncomplete = function () {
    qsWritesInFlight--;
    Module.qsDataSyncs++;
    if (all) {
      qsRetryDelayMs = 1000;
      Module.qsStorageProblem("files", null);
    }
  };
  transaction.onabort = function () {
    qsWritesInFlight--;
    qsWriteFailed(false, transaction.error);
  };
  var store = transaction.objectStore(QS_DB_STORE);
  try {
    paths.forEach(function (path) {
      if (!qsExists(path)) {
        store.delete(path);
        return;
      }
      IDBFS.loadLocalEntry(path, function (error, entry) {
        if (!error) store.put(entry, path);
      });
    });
    if (all) {
      // Entries of files the folder no longer has go, except those this page could not read.
      var local = {};
      paths.forEach(function (path) {
        local[path] = true;
      });
      var keysRequest = store.getAllKeys();
      keysRequest.onsuccess = function () {
        keysRequest.result.forEach(function (key) {
          if (!local[key] && !qsUnreadPaths[key]) store.delete(key);
        });
      };
    } else if (transaction.commit) {
      transaction.commit();
    }
  } catch (error) {
    // A refused request aborts the transaction, which reports it.
    try {
      transaction.abort();
    } catch (alreadyOver) {}
  }
}

function qsConnect() {
  if (qsConnecting) return;
  qsConnecting = true;
  qsOpenDatabase(function (error, db) {
    qsConnecting = false;
    if (error) {
      qsWriteFailed(true, error);
      return;
    }
    qsDb = db;
    qsWriteAll = true;
    qsWriteBack();
  });
}

// A refused write: the page says so, and the whole folder is written again later (and with the
// next change), until the browser takes it.
function qsWriteFailed(connectionLost, error) {
  Module.qsDataFailures++;
  qsWriteAll = true;
  if (connectionLost) qsDb = null;
  Module.qsStorageProblem("files", qsReason(error));
  if (qsRetryTimer !== null) return;
  qsRetryTimer = setTimeout(function () {
    qsRetryTimer = null;
    qsWriteAll = true;
    qsWriteBack();
  }, qsRetryDelayMs);
  qsRetryDelayMs = Math.min(qsRetryDelayMs * 2, QS_RETRY_MAX_MS);
}

function qsFileChanged(path) {
  if (!qsInDataFolder(path)) return;
  qsChangedPaths[path] = true;
  // One transaction for the burst of one task (a save writes a temporary file and renames it).
  if (!qsWriteQueued) {
    qsWriteQueued = true;
    Promise.resolve().then(qsWriteBack);
  }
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
  // Whatever is still unwritten when the player leaves the page is written through at once: the
  // page may not live to see another task.
  function leaving() {
    qsWriteBack();
  }
  window.addEventListener("pagehide", leaving);
  window.addEventListener("beforeunload", leaving);
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") leaving();
  });
}

// For the browser tests and the program: resolves once every change so far has been handed to
// IndexedDB and answered, with the number of write-backs it confirmed.
Module.qsFlushDataFolder = function () {
  return new Promise(function (resolve) {
    (function wait() {
      // A refused write is tried again later; it does not hold the answer up.
      var idle = !qsWriteQueued && !qsWritesInFlight && !qsConnecting &&
                 (!Object.keys(qsChangedPaths).length || qsProblems.files);
      if (idle) resolve(Module.qsDataSyncs);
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
