// What the page does for the program, done by node instead, so that the
// tests can run the web build of the tool as they run the Linux one: a
// terminal is one when standard input is, and the plotter's command is run
// by /bin/sh, with the real files (NODERAWFS) and the real environment.
Module.disol = {
  isTerminal: function() {
    return require('tty').isatty(0);
  },
  discardTyped: function() {},
  runCommand: function(command) {
    var run = require('child_process').spawnSync('/bin/sh', ['-c', command], {stdio: 'inherit'});
    if (run.error) return 126;
    return run.status !== null ? run.status : 128 + require('os').constants.signals[run.signal];
  },
};
