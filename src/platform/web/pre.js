// Runs before the program starts: the save folder /save lives in the browser's IndexedDB
// storage, read in before main() so that a save of an earlier visit is there at once.  Its
// database is named by the page's folder on the host ("/save" for a site at the host's root,
// "/save/games/veldran" for one in /games/veldran/), so two copies of the site on one host
// keep their own saves.  A browser that refuses the storage (a private window, a blocked
// site) still plays: the page says that a save lasts only for the visit.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  var folder = location.pathname.replace(/[^/]*$/, "");
  var database = folder === "/" ? "/save" : "/save" + folder.replace(/\/$/, "");
  var open = IDBFS.getDB;
  IDBFS.getDB = function(name, callback) { return open(name === "/save" ? database : name, callback); };
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  Module.addRunDependency("veldran-save-folder");
  var done = function(error) {
    if (error) {
      console.error("veldran: the browser's storage cannot be read; saves last only this visit:", error);
      if (Module.veldranStorageRefused) Module.veldranStorageRefused();
    }
    Module.removeRunDependency("veldran-save-folder");
  };
  try {
    FS.syncfs(true, done);
  } catch (error) {
    done(error);
  }
});
