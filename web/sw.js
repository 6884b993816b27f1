// Keeps the game's files for offline play. The cache is named after the content of this build, and the
// program's files after their own content: a new build's worker fills a cache of its own, takes over
// only once every file of its version is in (an install whose download fails leaves the old version in
// charge), and a page only ever gets the files its own index.html names.
const CACHE = "tall-order-@TALL_ORDER_CACHE_VERSION@";
// What a page needs to start; the page itself is "./".
const FILES = [@TALL_ORDER_CACHE_FILES@];
// The manifest's large icons, for the home screen: kept too, but not worth holding a version back for.
const LATER = [@TALL_ORDER_LATER_FILES@];

// The page and the manifest have no hash in their names: asked of the host itself, never of the
// browser's HTTP cache, so a new worker never holds an old page.
const request = (url) => new Request(url, { cache: /\.[0-9a-f]{16}\./.test(url) ? "default" : "no-cache" });

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map(request))
        .then(() => cache.addAll(LATER.map(request)).catch(() => {})))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("tall-order-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// This version's files first (the page with any query string is the same page); anything else from
// the network, kept when it is one of this version's.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, { ignoreSearch: event.request.mode === "navigate" }).then((hit) => {
        if (hit) return hit;
        return fetch(event.request).then((response) => {
          const url = new URL(event.request.url);
          const ours = [...FILES, ...LATER].some((f) => new URL(f, self.location).href === url.href);
          if (ours && response.ok) cache.put(event.request, response.clone());
          return response;
        });
      })));
});
