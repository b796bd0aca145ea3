// The page's service worker: it keeps this build in the browser's cache so a later visit starts
// with no network. The page puts the game's files into the cache as it downloads them (so they
// are fetched once); this worker adds the page itself, the manifest and the icons when it
// installs, answers from the cache first, and on taking over drops the caches of older builds.
// Each build has its own cache, named after its version, and the page asks for the game's
// files with "?v=<version>", so a page never mixes the files of two builds.
'use strict';
const CACHE = 'brickworks-@BRICKWORKS_VERSION@';
const SHELL = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('brickworks-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page opened with a query ("?level=5") is still the page.
  const navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(navigation ? 'index.html' : request, { ignoreSearch: navigation }).then((hit) => hit ||
      fetch(request).then((response) => {
        if (response.ok && !navigation) cache.put(request, response.clone());
        return response;
      }))));
});
