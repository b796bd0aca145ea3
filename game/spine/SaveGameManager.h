#pragma once
/// `SaveGameManager`: the level number and the save file it lives in. The number is read once,
/// when the manager is created; from then on it lives in memory (`OnLevelDone` raises it) and
/// reaches "savegame.json" when the app is paused and when it quits, never on resume; records
/// others store in the file (coins, upgrades) are written with it once at the end of the frame
/// that changed them (`WriteAtFrameEnd`). A run whose level the command line chose (`RunStart`)
/// opens no file: it reads and writes nothing.

#include <memory>
#include <optional>
#include <string>

#include "game/spine/SaveData100.h"
#include "kelvo/base/core/KelvoAnalytics.h"
#include "kelvo/base/core/Singleton.h"
#include "kiln/save/SaveFile.h"

class SaveGameManager : public Kelvo::Base::Singleton<SaveGameManager> {
    KILN_OBJECT(SaveGameManager, Kelvo::Base::Singleton<SaveGameManager>)
public:
    std::string saveData100Tag = "SaveData100";  ///< the save key of the record

    /// The current level number, counted from 1.
    int Level() const { return saveData.level; }
    const SaveData100& SaveData() const { return saveData; }

    /// Reports the start of the current level.
    void OnLevelStarted();
    /// Reports the current level as completed, then moves on to the next one (in memory only).
    void OnLevelDone();
    /// Reports the current level as failed; the number stays.
    void OnLevelFailed();

    /// The value under `tag` in the save file, or `defaultValue` when there is none.
    template <class T>
    T Load(const std::string& tag, T defaultValue) {
        return file ? file->Load<T>(tag, std::move(defaultValue)) : defaultValue;
    }
    /// Stores `value` under `tag` in the save file's contents in memory.
    template <class T>
    void Save(const std::string& tag, const T& value) {
        if (file) file->Save(tag, value);
    }
    /// Stores the record, then writes the whole file to storage.
    void SaveAndSync();
    /// Writes the file once at the end of this frame, however many records were stored in it
    /// (coins paid, a pad paid into, an upgrade bought), without a log line.
    void WriteAtFrameEnd() { unwritten = file.has_value(); }

protected:
    /// Opens the save file and loads the record (level 1 when there is none).
    void OnAwake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void LateUpdate() override;

private:
    SaveData100 saveData;
    std::optional<kiln::SaveFile> file;
    std::unique_ptr<Kelvo::Base::KelvoAnalytics> analytics;
    bool unwritten = false;
};
