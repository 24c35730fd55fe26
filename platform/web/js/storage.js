// fsync in the page: the file is durable once IndexedDB holds it, so each
// fsync asks for a write-back of the data folder (js/storage-pre.js), which
// runs right after the current task and covers every file written in it.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$FS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    if (!FS.streams[fd]) return {{{ cDefine('EBADF') }}};
    if (Module['pellmaraPersist']) Module['pellmaraPersist']();
    return 0;
  },
});
