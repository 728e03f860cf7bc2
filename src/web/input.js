// The program's standard input in the page: what the user types, handed
// over a byte at a time as the program asks, which waits (Asyncify) until
// a line is typed. Where the page offers no typing (node, for the tests),
// the file system's, as usual.
mergeInto(LibraryManager.library, {
  fd_read__sig: 'iiiii',
  fd_read: function(fd, iov, iovcnt, pnum) {
    if (fd === 0 && Module.disol && Module.disol.readInput) {
      return Asyncify.handleSleep(function(wakeUp) {
        var room = HEAP32[(iov + 4) >> 2];
        Module.disol.readInput(room).then(function(bytes) {
          // An empty answer is the end of the input.
          HEAPU8.set(bytes, HEAP32[iov >> 2]);
          HEAP32[pnum >> 2] = bytes.length;
          wakeUp(0);
        });
      });
    }
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      HEAP32[pnum >> 2] = SYSCALLS.doReadv(stream, iov, iovcnt);
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
