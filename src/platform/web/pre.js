// Runs before the program starts: the save folder /save lives in the browser's IndexedDB
// storage, read in before main() so that a save of an earlier visit is there at once.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  Module.addRunDependency("veldran-save-folder");
  FS.syncfs(true, function(error) {
    if (error) console.error("veldran: the browser's storage cannot be read; saves last only this visit:", error);
    Module.removeRunDependency("veldran-save-folder");
  });
});
