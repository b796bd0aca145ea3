#pragma once
/// Shared test fixture for kiln core: a fresh World, a recording component that writes
/// "Name:Hook" lines into the fixture's log, and helpers that run frames of 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

namespace kiln::test {

using Lines = std::vector<std::string>;

inline constexpr float FrameStep = 1.0f / 60.0f;

/// Writes "ObjectName:Hook" for every hook into `log`; `actions` run right after a hook is
/// recorded ("Update" runs on every Update), so a test can act from inside a hook. An action
/// may erase itself from `actions`.
class Recorder : public Component {
    KILN_OBJECT(Recorder, Component)
public:
    explicit Recorder(Lines* lines = nullptr) : log(lines) {}

    Lines* log;
    std::map<std::string, std::function<void()>> actions;
    bool recordFixedUpdate = false;  ///< physics steps are noise in most tests

    RoutineHandle Run(Routine r) { return StartRoutine(std::move(r)); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        if (recordFixedUpdate) Note("FixedUpdate");
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const std::string& hook) {
        if (log) log->push_back(Name() + ":" + hook);
        auto it = actions.find(hook);
        if (it == actions.end() || !it->second) return;
        auto action = it->second;  // the action may erase or replace itself
        action();
    }
};

/// A component with no per-frame hooks.
class Plain : public Component {
    KILN_OBJECT(Plain, Component)
};

class CoreTest : public ::testing::Test {
protected:
    World world{7};
    Lines log;

    /// A new root object in the active scene with a Recorder on it.
    Recorder& Make(const std::string& name, bool active = true) {
        SceneObject& o = world.CreateObject(name);
        o.SetActive(active);
        return o.AddComponent<Recorder>(&log);
    }
    Recorder& MakeChild(Recorder& parent, const std::string& name) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        return o.AddComponent<Recorder>(&log);
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(FrameStep);
    }
    /// Runs one frame and returns what was logged during it.
    Lines Frame() {
        log.clear();
        world.RunFrame(FrameStep);
        return Taken();
    }
    /// What was logged since the last call (or since the log was last cleared).
    Lines Taken() {
        Lines out = std::move(log);
        log.clear();
        return out;
    }
    /// The logged lines that mention `fragment`.
    Lines Only(const Lines& lines, const std::string& fragment) const {
        Lines out;
        for (auto& l : lines)
            if (l.find(fragment) != std::string::npos) out.push_back(l);
        return out;
    }
};

}  // namespace kiln::test
