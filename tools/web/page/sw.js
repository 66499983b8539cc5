// Keeps the game's files so it opens and plays without a network after its first load. The cache is
// named after the build, so a new build replaces the old files as a whole.
'use strict';
const Cache = 'spirel-@BUILD@';
const Files = ['./', 'index.html', 'loader.js', 'spirel.js', 'spirel.wasm', 'spirel.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(Cache).then(function (cache) { return cache.addAll(Files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== Cache; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The kept copy first, the network for anything else (and for the page address with its flags).
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(Cache).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (kept) {
      return kept || fetch(event.request);
    });
  }));
});
