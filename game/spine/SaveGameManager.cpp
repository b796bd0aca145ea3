#include "game/spine/SaveGameManager.h"

#include "game/spine/RunStart.h"
#include "game/spine/SaveLocation.h"
#include "kelvo/base/core/KelvoAnalyticsDummy.h"
#include "kiln/core/Log.h"

void SaveGameManager::OnAwake() {
    analytics = std::make_unique<Kelvo::Base::KelvoAnalyticsDummy>();
    if (std::optional<int> chosen = RunStart::Of(GetWorld()).Level()) {
        saveData.level = *chosen;
        kiln::Log::Info(
            "SaveGameManager: level {} chosen for this run; the save file is neither read nor written",
            saveData.level);
        // Returning here leaves `file` empty, which is what turns later saves in this run into
        // no-ops.
        return;
    }
    std::filesystem::path path = SaveLocation::Of(GetWorld()).SaveFile();
    file.emplace(kiln::SaveFile::Open(path));
    // Must be asked before the load, since the answers before and after it tell the cases apart:
    // present then gone is damaged, present both times is loaded, absent at first is a new player.
    bool saved = file->Has(saveData100Tag);
    saveData = Load(saveData100Tag, SaveData100{});
    // A damaged record is dropped by the load (and the file kept aside), so it is gone now.
    bool damaged = saved && !file->Has(saveData100Tag);
    if (damaged)
        kiln::Log::Warning(
            "SaveGameManager: the saved record '{}' in '{}' was damaged and set aside; starting at "
            "the default level {}",
            saveData100Tag, path.string(), saveData.level);
    else if (saved)
        kiln::Log::Info("SaveGameManager: level {} loaded from '{}'", saveData.level, path.string());
    else
        kiln::Log::Info("SaveGameManager: no saved level in '{}', starting at level {}", path.string(),
                        saveData.level);
}

// A duplicate manager is destroyed before it sets up: it has no analytics to report to.
void SaveGameManager::OnLevelStarted() {
    if (analytics) analytics->OnLevelStarted(saveData.level);
}

void SaveGameManager::OnLevelDone() {
    if (!analytics) return;
    analytics->OnLevelCompleted(saveData.level);
    // The last level is played again and again rather than counted past.
    if (saveData.level < SaveData100::maxLevel) ++saveData.level;
}

void SaveGameManager::OnLevelFailed() {
    if (analytics) analytics->OnLevelFailed(saveData.level);
}

void SaveGameManager::SaveAndSync() {
    if (!file) {
        kiln::Log::Info("SaveGameManager: level {} not saved: this run leaves the save file alone",
                        saveData.level);
        return;
    }
    Save(saveData100Tag, saveData);
    if (!file->Write()) return;
    // Everything stored so far is in the file now: the frame's end has nothing left to write.
    unwritten = false;
    kiln::Log::Info("SaveGameManager: level {} saved to '{}'", saveData.level, file->Path().string());
}

void SaveGameManager::LateUpdate() {
    if (!unwritten || !file) return;
    unwritten = false;
    Save(saveData100Tag, saveData);
    file->Write();
}

void SaveGameManager::OnApplicationPause(bool paused) {
    if (paused) SaveAndSync();
}

void SaveGameManager::OnApplicationQuit() {
    SaveAndSync();
}
