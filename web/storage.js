// Saved progress in the browser. The game keeps its data where SDL puts a user's files (/libsdl/...);
// that folder is an IndexedDB-backed file system, read in full before main() starts and written back
// after each commit of the store (Module.skeinPersist, called by BrowserStorage::Persist).
//
// Storage that cannot be used (IndexedDB blocked, a private window that refuses it, a read that never
// answers) leaves an empty folder: the game starts afresh and plays on, keeping nothing, as a desktop
// does with a store it cannot open. Damaged data inside the folder is the store's to handle: it moves a
// damaged database aside and starts afresh.
(function () {
  var kDataRoot = '/libsdl';
  var kReadTimeoutMs = 10000; // a browser that never answers the first read must not hold the game back
  var storage = (Module.skeinStorage = { mounted: false, writes: 0, failures: 0, busy: false, again: false });

  function warn(what, err) {
    console.warn('skein: ' + what + (err ? ' (' + err + ')' : ''));
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(kDataRoot);
    try {
      FS.mount(IDBFS, {}, kDataRoot);
    } catch (err) {
      warn('this browser keeps no saved progress; the game starts afresh', err);
      return;
    }
    addRunDependency('skein-storage');
    var done = false;
    function ready(err) {
      if (done) return;
      done = true;
      if (err) warn('saved progress could not be read from this browser; the game starts afresh', err);
      else storage.mounted = true;
      removeRunDependency('skein-storage');
    }
    setTimeout(function () { ready('no answer from IndexedDB'); }, kReadTimeoutMs);
    FS.syncfs(true, ready);
  });

  // One write at a time: requests that come while one is under way are served by one more write after it.
  Module.skeinPersist = function () {
    if (!storage.mounted) return;
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    FS.syncfs(false, function (err) {
      storage.busy = false;
      if (err) {
        if (storage.failures++ === 0) warn('saved progress could not be written to this browser', err);
      } else {
        storage.writes++;
      }
      if (storage.again) {
        storage.again = false;
        Module.skeinPersist();
      }
    });
  };

  // Leaving the page or hiding it (another app, a closed tab): commit now, as a phone app does when it
  // goes to the background.
  function commitNow() {
    if (Module.calledRun && Module._skein_commit) Module._skein_commit();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') commitNow();
  });
  window.addEventListener('pagehide', commitNow);
})();
