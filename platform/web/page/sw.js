// Pellmara's service worker: the game's files, cached at install, so that the
// game starts and plays offline and installs on a phone's home screen. Every
// file but the page is named after its content; the cache is named after all
// of them, so a new build installs a new cache and the old one is dropped.
// The game's talk with its backend (configuration, reports) is never cached.
var CACHE = 'pellmara-@CACHE_HASH@';
var FILES = [
@PRECACHE@];
var PAGE = './';

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES.concat([PAGE, 'manifest.webmanifest']));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('pellmara-') === 0 && name !== CACHE;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

function isGameFile(url) {
  var scope = new URL(PAGE, self.registration.scope).href;
  if (url.href.indexOf(scope) !== 0) return false;
  var path = url.href.slice(scope.length).split('?')[0].split('#')[0];
  return FILES.indexOf(path) >= 0 || path === 'manifest.webmanifest';
}

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (request.mode === 'navigate') {
    // The page: the newest from the network, the cached one offline.
    event.respondWith(fetch(request).then(function(response) {
      if (response.ok && url.href.indexOf(self.registration.scope) === 0) {
        var copy = response.clone();
        caches.open(CACHE).then(function(cache) { cache.put(PAGE, copy); });
      }
      return response;
    }).catch(function() {
      return caches.open(CACHE).then(function(cache) { return cache.match(PAGE); });
    }));
    return;
  }
  if (!isGameFile(url)) return;
  // A hashed file never changes: the cached copy is the file.
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request, {ignoreSearch: true}).then(function(cached) {
      return cached || fetch(request).then(function(response) {
        if (response.ok) cache.put(request, response.clone());
        return response;
      });
    });
  }));
});
