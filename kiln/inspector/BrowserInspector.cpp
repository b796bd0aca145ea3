/*
 * Shows the inspector's panel on a browser canvas, drawing with ImGui and feeding it from
 * BrowserOverlayEvent values. Open creates the ImGui context and sets `ready`, which the other
 * steps test before they touch ImGui. HandleEvent writes pointer and key state straight into
 * ImGui's IO, and the next Draw turns that state into a frame. A true result from HandleEvent
 * means the inspector took the event.
 */
#include "kiln/inspector/BrowserInspector.h"

#include "kiln/core/World.h"
#include "kiln/inspector/InspectorView.h"
#include "kiln/platform/Screen.h"
#include "kiln/window/BrowserOverlayEvent.h"

#include <backends/imgui_impl_opengl3.h>
#include <emscripten.h>
#include <imgui.h>

#include <algorithm>

namespace kiln {
namespace {

/// The keys a text box needs, as ImGui 1.86 asks for them: its key index, ours.
constexpr std::pair<ImGuiKey_, Key> TextKeys[] = {
    {ImGuiKey_Backspace, Key::Backspace},
    {ImGuiKey_Enter, Key::Return},
    {ImGuiKey_Escape, Key::Escape},
    {ImGuiKey_Tab, Key::Tab},
    {ImGuiKey_LeftArrow, Key::Left},
    {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_A, Key::A},
};

}  // namespace

BrowserInspector::BrowserInspector(World& w, InspectorModel& m)
    : world(w), model(m), view(std::make_unique<InspectorView>(w, m)) {}

BrowserInspector::~BrowserInspector() {
    Close();
}

bool BrowserInspector::Open(void*, void*) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    // ImGui looks up these keys in KeysDown through this map, so the numbers must be the same Key
    // values that HandleEvent uses as indices.
    for (const auto& [imgui, ours] : TextKeys) io.KeyMap[imgui] = static_cast<int>(ours);
    ImGui::StyleColorsDark();
    // `ready` is still false here, so Close would skip the context; it has to be destroyed on the
    // spot.
    if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
        ImGui::DestroyContext();
        return false;
    }
    ready = true;
    lastMs = emscripten_get_now();
    return true;
}

void BrowserInspector::Close() {
    if (!ready) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
    ready = false;
}

bool BrowserInspector::HandleEvent(const void* browserOverlayEvent) {
    const auto& e = *static_cast<const BrowserOverlayEvent*>(browserOverlayEvent);
    using Kind = BrowserOverlayEvent::Kind;
    // Tested before `shown`, since the same key must also bring back a hidden panel.
    if (e.kind == Kind::KeyDown && e.key == Key::F1) {
        shown = !shown;
        return true;
    }
    if (!shown || !ready) return false;
    ImGuiIO& io = ImGui::GetIO();
    switch (e.kind) {
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp: {
            io.MousePos = ImVec2(e.x, e.y);
            const bool onPanel = view->Contains(e.x, e.y);
            if (e.kind == Kind::PointerDown && !onPanel && view->PickOn()) {
                const float height = static_cast<float>(world.Service<Screen>().Height());
                // Pointer y counts down from the top, while Pick wants it from the bottom: on a
                // screen 960 high, y 200 becomes 760.
                view->Picked(model.Pick({e.x, height - e.y}));
                return true;
            }
            if (e.kind == Kind::PointerDown) io.MouseDown[0] = onPanel;
            if (e.kind == Kind::PointerUp) io.MouseDown[0] = false;
            // While a press that began on the panel is held, moves past its edge are still taken,
            // so a slider can be dragged beyond it.
            return onPanel || io.MouseDown[0];
        }
        case Kind::PointerLeave: io.MousePos = ImVec2(-1, -1); return false;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            if (!io.WantCaptureKeyboard) return false;
            const auto index = static_cast<std::size_t>(e.key);
            if (e.key != Key::None && index < std::size(io.KeysDown))
                io.KeysDown[index] = e.kind == Kind::KeyDown;
            io.KeyCtrl = false;
            if (e.kind == Kind::KeyDown && e.text[0] != 0) io.AddInputCharactersUTF8(e.text);
            return true;
        }
    }
    return false;
}

void BrowserInspector::Draw() {
    if (!shown || !ready) return;
    const double now = emscripten_get_now();
    ImGuiIO& io = ImGui::GetIO();
    // Milliseconds held to 1 to 100, then made seconds. After 5 seconds hidden the first frame
    // gets 0.1, and two draws at the same instant still get 0.001, as ImGui needs a step above
    // zero.
    io.DeltaTime = static_cast<float>(std::clamp(now - lastMs, 1.0, 100.0) / 1000.0);
    lastMs = now;
    const Screen& screen = world.Service<Screen>();
    io.DisplaySize = ImVec2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    // A phone's canvas is in device pixels: the panel grows with it, as the game's UI does.
    const float scale = std::clamp(static_cast<float>(screen.Height()) / 960.0f, 1.0f, 3.0f);
    if (scale != io.FontGlobalScale) {
        // ScaleAllSizes multiplies the sizes it finds, so the style starts afresh; otherwise going
        // from 1.5 to 2 would leave sizes tripled. The reset also drops the dark colours, which
        // are set again.
        ImGui::GetStyle() = ImGuiStyle();
        ImGui::StyleColorsDark();
        ImGui::GetStyle().ScaleAllSizes(scale);
        io.FontGlobalScale = scale;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    view->Draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace kiln
