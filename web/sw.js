// Keeps the page's files for playing offline, under the hash of the build they come from
// (web/stamp.mjs writes both into the built sw.js). A new build is a new sw.js: it fetches its
// files into a cache of its own, and once it takes over the old cache goes. Until then every
// file comes from one build's cache, so a page never mixes two builds.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = `hayrush-${BUILD}`;

self.addEventListener('install', (event) => {
  // Revalidated against the server (304 for what the browser already has), never stale.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('hayrush-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page by any of its addresses (/, /index.html, ?autoplay) is index.html.
  const key = request.mode === 'navigate' ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, {ignoreSearch: true}))
    .then((hit) => hit || fetch(request)));
});
