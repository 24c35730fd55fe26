// Runs before the game: the program starts once the pictures the page had the
// browser decode (index.html, window.pellmaraPictures) are ready, or after a
// moment without the ones that are not; the game takes them from
// Module.pellmaraPictures (js/pictures.js).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var asked = typeof window !== 'undefined' && window.pellmaraPictures ? window.pellmaraPictures : {};
  var paths = Object.keys(asked);
  var ready = (Module['pellmaraPictures'] = {});
  if (!paths.length) return;
  addRunDependency('pellmara-pictures');
  var waited = false;
  function start() {
    if (waited) return;
    waited = true;
    removeRunDependency('pellmara-pictures');
  }
  // The game decodes what is not ready by then itself.
  setTimeout(start, 1500);
  Promise.all(paths.map(function(path) {
    return asked[path].then(function(picture) {
      if (picture && !waited) ready[path] = picture;
    });
  })).then(start);
});
