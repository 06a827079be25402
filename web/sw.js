// The page's service worker: it keeps one build's files in a cache named after that build, so a
// second visit starts without the network, and a new build (a new sw.js, as its id changes)
// fills a cache of its own and then removes the old one.
//
// `make web` writes the build's id and its file list in place of the two markers below.
const BuildId = "@QS_BUILD_ID@";
const Files = [@QS_FILES@];
const CachePrefix = "quillstead-";
const CacheName = CachePrefix + BuildId;

self.addEventListener("install", (event) => {
  // Past the browser's own cache: what is kept must be this build's files, not older copies.
  event.waitUntil((async () => {
    const cache = await caches.open(CacheName);
    await cache.addAll(Files.map((file) => new Request(file, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CachePrefix) && name !== CacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The build's files come from its cache; the page itself whatever its query (the game's
// command line and switches travel there). Anything else goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const page = request.mode === "navigate";
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    const kept = page ? await cache.match("./", { ignoreSearch: true })
                      : await cache.match(request, { ignoreSearch: false });
    return kept || fetch(request);
  })());
});
