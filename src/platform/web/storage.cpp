// The browser keeps the save folder (/save) in the page's IndexedDB storage: the file system
// holds it in memory, and a commit writes it through to the storage, waiting until the
// browser says it is stored (the program is suspended meanwhile, the page runs on).
#include <emscripten.h>

#include "platform/files.h"

EM_JS(int, veldran_commit_storage, (), {
    return Asyncify.handleSleep(function(wakeUp) {
        try {
            FS.syncfs(
                false, function(error) {
                    if (error) console.error("veldran: the save was not stored in the browser:", error);
                    wakeUp(error ? 0 : 1);
                });
        } catch (error) {
            console.error("veldran: the save was not stored in the browser:", error);
            wakeUp(0);
        }
    });
})

namespace platform {

bool Commit_Files() { return veldran_commit_storage() != 0; }

}  // namespace platform
