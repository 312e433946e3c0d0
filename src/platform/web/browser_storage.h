// The page's lasting files: a folder kept in the browser's storage (IndexedDB through emscripten's
// IDBFS), read in before the game starts and written out after each change (SyncKeptFolders). Where the
// browser refuses the storage (a private window), nothing is mounted and the files stay in memory.
#pragma once

// Mounts `folder` on the browser's storage and waits until what it held is read in. false when the
// storage is refused.
bool MountBrowserStorage(const char* folder);
// For a page on its way out: runs `keep`, which writes the files to keep, then puts every file of the
// mounted `folder` in the browser's storage in one go, which the browser finishes after the page has
// gone. The syncs in the background that `keep` asks for are left out: the page's writing would wait
// behind their reading of the storage, which a page that has gone never finishes.
void KeepBrowserStorageNow(const char* folder, void (*keep)());
