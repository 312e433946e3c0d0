#include "platform/web/browser_storage.h"

#include <emscripten.h>

namespace {

// Waits in the page's way (the game's frame loop is asyncified): the storage is read in before the game
// looks for its files.
EM_ASYNC_JS(int, MountAndReadIn, (const char* path), {
  const dir = UTF8ToString(path);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) return 0;
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    console.warn('tidewar: no browser storage: ' + e);
    return 0;
  }
  const error = await new Promise(function(resolve) { FS.syncfs(true, resolve); });
  if (error) {
    console.warn('tidewar: the browser storage cannot be read: ' + error);
    try { FS.unmount(dir); } catch (e) {}
    return 0;
  }
  Module.tidewarKept = true;
  return 1;
});

// A page on its way out (left, reloaded) is gone before a sync in the background is over, since that
// first reads what the storage holds: every file and folder under the mount is put in the storage at
// once, in one transaction committed now, which the browser completes after the page has gone.
EM_JS(void, HoldBackgroundSyncs, (int hold), { Module.tidewarPuttingNow = hold != 0; });

EM_JS(void, PutFolderNow, (const char* path), {
  const dir = UTF8ToString(path);
  const db = IDBFS.dbs[dir];
  if (!Module.tidewarKept || !db) return;
  try {
    IDBFS.getLocalSet(FS.lookupPath(dir).node.mount, function(error, local) {
      if (error) throw error;
      const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      transaction.oncomplete = function() { Module.tidewarSynced = (Module.tidewarSynced || 0) + 1; };
      transaction.onerror = function(e) {
        console.warn('tidewar: the browser kept nothing: ' + transaction.error);
        e.preventDefault();
      };
      Object.keys(local.entries).sort().forEach(function(name) {
        IDBFS.loadLocalEntry(name, function(error, entry) {
          if (error) throw error;
          store.put(entry, name);
        });
      });
      if (transaction.commit) transaction.commit();
    });
  } catch (e) {
    console.warn('tidewar: the browser kept nothing: ' + e);
  }
});

}   // namespace

bool MountBrowserStorage(const char* folder) { return MountAndReadIn(folder) != 0; }

void KeepBrowserStorageNow(const char* folder, void (*keep)()) {
  HoldBackgroundSyncs(1);
  keep();
  PutFolderNow(folder);
  HoldBackgroundSyncs(0);
}
