// Before main() runs: mount the page's IndexedDB at /save and load what an earlier visit stored
// there, so the game finds its save file. main() waits for the load (a run dependency).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save-folder');
  FS.syncfs(true, function (err) {
    if (err) console.error('The save folder could not be loaded from IndexedDB: ' + (err.message || err));
    removeRunDependency('save-folder');
  });
});
