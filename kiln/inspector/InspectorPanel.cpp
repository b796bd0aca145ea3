/*
 * Shows the inspector's panel in an SDL window through ImGui's SDL and OpenGL backends. Open must
 * succeed before events or drawing reach ImGui, and Close undoes it once. While the panel is
 * shown, HandleEvent passes each event to ImGui first and then decides whether the inspector keeps
 * it, which it tells by returning true. Draw renders the view over what is already in the
 * framebuffer.
 */
#include "kiln/inspector/InspectorPanel.h"

#include "kiln/inspector/InspectorView.h"

#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace kiln {
InspectorPanel::InspectorPanel(World& w, InspectorModel& m)
    : model(m), view(std::make_unique<InspectorView>(w, m)) {}

InspectorPanel::~InspectorPanel() {
    Close();
}

bool InspectorPanel::Open(void* sdlWindow, void* glContext) {
    window = sdlWindow;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel's place is not a file in the working folder
    ImGui::StyleColorsDark();
    int profile = 0;
    // The shader header has to suit the context: an ES context does not accept desktop GLSL 330
    // core.
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    const char* glsl = profile == SDL_GL_CONTEXT_PROFILE_ES ? "#version 300 es" : "#version 330 core";
    if (!ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(sdlWindow), glContext) ||
        !ImGui_ImplOpenGL3_Init(glsl)) {
        ImGui::DestroyContext();
        SDL_Log("Inspector: Dear ImGui could not start on this window: no inspector (F1)");
        return false;
    }
    ready = true;
    return true;
}

void InspectorPanel::Close() {
    // Lets the destructor call this after an explicit Close. The backends shut down before the
    // context because they keep their data in it.
    if (!ready) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready = false;
}

bool InspectorPanel::HandleEvent(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Repeats are ignored, or holding F1 would make the panel flicker on and off.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        shown = !shown;
        return true;
    }
    if (!shown || !ready) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                       e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
    // Where the panel was last drawn decides a click: ImGui's own answer is a frame old, and a
    // click can come in the same frame the pointer left the panel.
    int mx = 0, my = 0;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) mx = e.button.x, my = e.button.y;
    if (e.type == SDL_MOUSEMOTION) mx = e.motion.x, my = e.motion.y;
    const bool overPanel = view->Contains(static_cast<float>(mx), static_cast<float>(my));
    // A press is judged by the panel's rectangle alone. Other mouse events also follow ImGui's
    // wish, so a drag begun on the panel stays with it beyond the edge.
    if (e.type == SDL_MOUSEBUTTONDOWN ? overPanel : mouse && (overPanel || io.WantCaptureMouse)) return true;
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT) && io.WantCaptureKeyboard)
        return true;
    if (view->PickOn() && e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &pw, &ph);
        // Clicks come in window units from the top, Pick wants drawable pixels from the bottom.
        // With a window of 800x600 and a drawable of 1600x1200, a click at (100, 50) becomes (200,
        // 1100).
        float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1;
        float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1;
        SceneObject* found = model.Pick({static_cast<float>(e.button.x) * sx,
                                         static_cast<float>(ph) - static_cast<float>(e.button.y) * sy});
        view->Picked(found);
        return true;  // the click was the inspector's, not the player's
    }
    // In pick mode the remaining mouse events are kept too, so the game does not get the release
    // of a press it never saw.
    return mouse && view->PickOn();
}

void InspectorPanel::Draw() {
    if (!shown || !ready) return;
    // Both backends go before ImGui::NewFrame, which uses the display size and time step that the
    // SDL one sets.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    view->Draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace kiln
