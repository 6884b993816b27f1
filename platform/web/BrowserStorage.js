// The preference folder kept in the browser's IndexedDB, in the records emscripten's IDBFS reads at the
// next start (one record a path, in the database named after the folder).
//
// IDBFS's own store back (FS.syncfs) reads every record's time before it writes, and a failure leaves
// nothing to try again. A page can be closed or killed at any moment, so here a store is one read-write
// transaction begun at once, within the call that asks for it (a page that is leaving still starts
// it), holding every file of the folder that changed and the removal of every path gone; one that
// fails is tried again, a little later each time, until one succeeds.
mergeInto(LibraryManager.library, {
  $BrowserStorage__deps: ['$FS', '$IDBFS', '$MEMFS'],
  $BrowserStorage: {
    folder: '',
    // Something in the file system was written, renamed or removed since the folder was last stored.
    dirty: false,
    // Path -> "time size mode" of what the database holds (or will once the stores under way land).
    stored: {},
    // Every path that may have a record: the removals a store must include.
    recorded: {},
    retryDelay: 0,
    retryTimer: null,
    warned: false,

    snapshot: function() {
      var entries = {};
      var walk = function(dir) {
        FS.readdir(dir).forEach(function(name) {
          if (name == '.' || name == '..') return;
          var path = dir + '/' + name;
          var stat = FS.stat(path);
          entries[path] = { stat: stat, sign: stat.mtime.getTime() + ' ' + stat.size + ' ' + stat.mode };
          if (FS.isDir(stat.mode)) walk(path);
        });
      };
      walk(BrowserStorage.folder);
      return entries;
    },

    failed: function(error) {
      // What the database holds is no longer known: the next store writes every file again.
      BrowserStorage.stored = {};
      BrowserStorage.dirty = true;
      // A connection the browser closed is opened afresh.
      delete IDBFS.dbs[BrowserStorage.folder];
      if (!BrowserStorage.warned) {
        BrowserStorage.warned = true;
        err('tall-order: cannot store preferences in the browser (trying again): ' + error);
      }
      BrowserStorage.retryDelay = Math.min(8000, Math.max(500, BrowserStorage.retryDelay * 2));
      if (BrowserStorage.retryTimer === null) {
        BrowserStorage.retryTimer = setTimeout(function() {
          BrowserStorage.retryTimer = null;
          BrowserStorage.store(true);
        }, BrowserStorage.retryDelay);
      }
    },

    // `now`: also while a failed store waits for its retry (the page is leaving, or the wait is over).
    store: function(now) {
      var S = BrowserStorage;
      if (!S.folder || !S.dirty || (S.retryTimer !== null && !now)) return;
      S.dirty = false;
      var files;
      try {
        files = S.snapshot();
      } catch (e) {
        return S.failed(e);
      }
      var puts = Object.keys(files).filter(function(path) { return S.stored[path] !== files[path].sign; });
      var removals = Object.keys(S.recorded).filter(function(path) { return !files[path]; });
      if (!puts.length && !removals.length) return;
      // Directories before the files in them, files before the folders that held them.
      puts.sort();
      removals.sort().reverse();
      // Opened at the start and kept: this calls back at once, so the transaction starts within this call.
      IDBFS.getDB(S.folder, function(error, db) {
        if (error) return S.failed(error);
        var done = false;
        var fail = function(e) {
          if (done) return;
          done = true;
          S.failed(e);
        };
        var transaction = null;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite', { durability: 'strict' });
          var records = transaction.objectStore(IDBFS.DB_STORE_NAME);
          transaction.oncomplete = function() {
            if (done) return;
            done = true;
            S.retryDelay = 0;
            if (S.warned) out('tall-order: preferences stored in the browser again');
            S.warned = false;
            removals.forEach(function(path) {
              if (!(path in S.stored)) delete S.recorded[path];
            });
          };
          transaction.onabort = function() { fail(transaction.error || 'the write was abandoned'); };
          transaction.onerror = function(e) {
            e.preventDefault();
            fail(transaction.error || e.target.error);
          };
          puts.forEach(function(path) {
            var stat = files[path].stat;
            var entry = { 'timestamp': stat.mtime, 'mode': stat.mode };
            if (FS.isFile(stat.mode)) entry['contents'] = MEMFS.getFileDataAsTypedArray(FS.lookupPath(path).node);
            records.put(entry, path);
          });
          removals.forEach(function(path) { records.delete(path); });
          // Sent now rather than when this task ends: a page being unloaded may not see that end.
          if (transaction.commit) transaction.commit();
        } catch (e) {
          // All or nothing: what was already put goes too.
          try {
            if (transaction) transaction.abort();
          } catch (ignored) {
          }
          return fail(e);
        }
        puts.forEach(function(path) {
          S.stored[path] = files[path].sign;
          S.recorded[path] = true;
        });
        removals.forEach(function(path) { delete S.stored[path]; });
      });
    },
  },

  // Mounts IndexedDB on `folder`, reads what it holds, then calls TallOrderStorageLoaded(1), or (0) when
  // the browser keeps nothing.
  TallOrderStorageMount__deps: ['$BrowserStorage'],
  TallOrderStorageMount: function(folderPointer) {
    var folder = UTF8ToString(folderPointer);
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      err('tall-order: cannot keep preferences in the browser: ' + e);
      Module['_TallOrderStorageLoaded'](0);
      return;
    }
    // A file written and closed, a rename, a removal: the file system's own changes say when to look,
    // rather than a walk of the folder every frame.
    var watch = function(name, writes) {
      var original = FS[name];
      FS[name] = function() {
        var result = original.apply(FS, arguments);
        if (writes(arguments[0])) BrowserStorage.dirty = true;
        return result;
      };
    };
    watch('close', function(stream) { return (stream.flags & 3) != 0; });
    'rename unlink rmdir mkdir symlink truncate ftruncate'.split(' ').forEach(function(name) {
      watch(name, function() { return true; });
    });
    FS.syncfs(true, function(error) {
      if (error) {
        err('tall-order: cannot read preferences kept in the browser: ' + error);
        Module['_TallOrderStorageLoaded'](0);
        return;
      }
      BrowserStorage.folder = folder;
      BrowserStorage.dirty = false;
      var now = BrowserStorage.snapshot();
      Object.keys(now).forEach(function(path) {
        BrowserStorage.stored[path] = now[path].sign;
        BrowserStorage.recorded[path] = true;
      });
      // A page can be left without being hidden first (a reload, a link followed).
      addEventListener('pagehide', function() { Module['_TallOrderPageLeaving'](); });
      Module['_TallOrderStorageLoaded'](1);
    });
  },

  // Stores what changed in the folder since the last store, if anything did; `now` (when the page is
  // hidden or leaving) even while a failed store waits to be tried again.
  TallOrderStorageStore__deps: ['$BrowserStorage'],
  TallOrderStorageStore: function(now) {
    BrowserStorage.store(now != 0);
  },
});
