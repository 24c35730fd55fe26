// The page's half of platform/web/PagePictures.cpp: a picture the browser
// decoded (js/pictures-pre.js), copied into the program's memory once.
mergeInto(LibraryManager.library, {
  pellmara_picture_count: function() {
    return Object.keys(Module['pellmaraPictures'] || {}).length;
  },

  // The pixels (RGBA, rows top down) in memory of malloc's, or 0; their size
  // and whether every pixel is opaque go to the three ints at `facts`.
  pellmara_picture_take__deps: ['malloc'],
  pellmara_picture_take: function(path, facts) {
    var ready = Module['pellmaraPictures'] || {};
    var name = UTF8ToString(path);
    var picture = ready[name];
    if (!picture) return 0;
    delete ready[name];
    var at = _malloc(picture.pixels.length);
    if (!at) return 0;
    HEAPU8.set(picture.pixels, at);
    HEAP32[facts >> 2] = picture.width;
    HEAP32[(facts >> 2) + 1] = picture.height;
    HEAP32[(facts >> 2) + 2] = picture.opaque ? 1 : 0;
    return at;
  },
});
