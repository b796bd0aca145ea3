#include "kiln/save/BrowserStorage.h"

#include "kiln/core/Log.h"
#include "kiln/save/UserDataFolder.h"

#include <emscripten.h>

#include <string>
#include <system_error>

namespace kiln {

// Called from the page when a copy to IndexedDB has failed.
extern "C" EMSCRIPTEN_KEEPALIVE void kiln_browser_storage_failed(const char* why) {
    Log::Error("The save folder could not be stored in the browser's IndexedDB: {}",
               why ? why : "unknown error");
}

void PersistBrowserStorage() {
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (!err) return;
            var why = String(err.message || err.code || err);
            var length = lengthBytesUTF8(why) + 1;
            var text = _malloc(length);
            stringToUTF8(why, text, length);
            _kiln_browser_storage_failed(text);
            _free(text);
        });
    });
    // clang-format on
}

std::filesystem::path UserDataFolder() {
    std::filesystem::path folder = BrowserSaveFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        // The page mounts it before main(); without it the save file only lives until a reload.
        std::filesystem::create_directories(folder, ec);
        Log::Warning("No persistent storage mounted at '{}': progress is lost when the page is reloaded",
                     folder.string());
    }
    return folder;
}

}  // namespace kiln
