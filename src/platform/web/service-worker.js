// The page's service worker: the page and every file it is made of, kept in a cache of this build's own
// on the first visit and served from there afterwards, so that the game starts with no network at all.
// The build writes the names and digests below; a new build is a new worker with a cache of its own.
// It fetches its files again and takes them only if each is the file of its build, byte for byte, so
// that a cache never holds files of two builds; once it is in charge it removes the caches of the
// builds before it. Nothing but the page's own files is looked at: any other request (the player's
// saved games in the browser's storage, other pages of the site) goes to the network as if there were
// no worker.
const BUILD = "@TIDEWAR_BUILD@";
const VERSION = "@TIDEWAR_FILES_VERSION@";   // in the addresses the page asks for its files at
const FILES = @TIDEWAR_FILES@;   // path under the scope -> SHA-256, in hex
const PREFIX = "tidewar-build-";
const CACHE = PREFIX + BUILD;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), b => b.toString(16).padStart(2, "0")).join("");
}

// The page's own file a request asks for ("index.html" for the scope itself), or null.
function ownFile(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.slice(scope.pathname.length) || "index.html";
  return Object.prototype.hasOwnProperty.call(FILES, path) ? path : null;
}

// A file of the page, taken from the browser's own cache where the page has just loaded it at its
// versioned address (those are kept for good), else asked for again: a first visit does not send the
// page's megabytes twice.
async function fetchOnce(url) {
  const versioned = new URL(url);
  versioned.searchParams.set("v", VERSION);
  try {
    const kept = await fetch(versioned, {cache: "only-if-cached", mode: "same-origin"});
    if (kept.ok) return kept;
  } catch (e) {
    // not in the browser's cache
  }
  return fetch(url, {cache: "no-cache"});
}

self.addEventListener("install", event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      for (const [path, digest] of Object.entries(FILES)) {
        const url = new URL(path, self.registration.scope);
        const response = await fetchOnce(url);
        if (!response.ok) throw new Error(path + ": HTTP " + response.status);
        const body = await response.clone().arrayBuffer();
        if (hex(await crypto.subtle.digest("SHA-256", body)) !== digest)
          throw new Error(path + " on the server is not this build's");
        await cache.put(url, response);
      }
    } catch (e) {
      // No half-filled cache stays behind; the next visit tries again.
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener("activate", event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

// A page that has all its files lets a newer build waiting behind it take over for the next visit.
self.addEventListener("message", event => {
  if (event.data === "tidewar-take-over") self.skipWaiting();
});

self.addEventListener("fetch", event => {
  const path = ownFile(event.request);
  if (path === null) return;
  event.respondWith((async () => {
    const hit = await caches.match(new URL(path, self.registration.scope), {cacheName: CACHE});
    return hit || fetch(event.request);
  })());
});
