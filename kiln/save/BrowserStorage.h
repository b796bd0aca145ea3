#pragma once
/// The page's persistent storage in the web build. The page mounts IndexedDB (emscripten's IDBFS)
/// at `BrowserSaveFolder` and loads it before the game starts (app/web/storage.js); a written
/// save file lives in memory until `PersistBrowserStorage` copies the folder back to IndexedDB.

#include <filesystem>

namespace kiln {

/// Where the page mounts its IndexedDB folder.
inline constexpr const char* BrowserSaveFolder = "/save";

/// Starts copying the save folder to IndexedDB (it completes asynchronously; a failure is logged
/// as an error when the browser reports it). Web build only.
void PersistBrowserStorage();

}  // namespace kiln
