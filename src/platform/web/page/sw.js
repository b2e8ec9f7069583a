// Keeps every file of the page in one cache named by the build's hash, so
// the app starts offline after its first load. A new build installs a new
// cache beside the old, takes over once it is complete and drops the old:
// an update never mixes files of two builds.
const CACHE = 'colouring-book-@VERSION@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(
                                keys.filter((k) => k.startsWith('colouring-book-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The ad server's answers are another origin's, never kept offline.
  if (new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true })
        .then((hit) => hit || fetch(event.request))));
});
