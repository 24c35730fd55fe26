// Runs before the game: the data folder (/data) is the page's persistent
// storage, IndexedDB through emscripten's IDBFS, and the game starts only once
// what an earlier visit kept has been loaded into it. A file the game makes
// durable (fsync, as every atomic write does: js/storage.js) is written back
// to IndexedDB right after the write; leaving the page writes back too.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pellmara-data');
  FS.syncfs(true, function(error) {
    if (error) console.warn('Pellmara: the saved games and settings could not be read: ' + error);
    removeRunDependency('pellmara-data');
  });
});

(function() {
  var writing = false;  // a write-back is under way
  var again = false;    // and another was asked for meanwhile
  var asked = false;    // one is asked for, to start after the current task
  function writeBack() {
    asked = false;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function(error) {
      writing = false;
      if (error) console.warn('Pellmara: the settings could not be saved: ' + error);
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  // Several files written in one go (a file, then its folder) are written back once.
  Module['pellmaraPersist'] = function() {
    if (!asked) {
      asked = true;
      setTimeout(writeBack, 0);
    }
  };
  function onHidden() {
    if (document.visibilityState === 'hidden') writeBack();
  }
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', onHidden);
    window.addEventListener('pagehide', writeBack);
  }
})();
