// Keeps the game's files for offline play. The cache is named after the content of this build, so a
// new build's worker fills a new cache and drops the old one once it takes over.
const CACHE = "tall-order-@TALL_ORDER_CACHE_VERSION@";
const FILES = [@TALL_ORDER_CACHE_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("tall-order-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// Cached files first (the page with any query string is the same page); anything else from the network.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(event.request, { ignoreSearch: event.request.mode === "navigate" }))
      .then((hit) => hit || fetch(event.request)));
});
