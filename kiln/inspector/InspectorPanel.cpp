#include "kiln/inspector/InspectorPanel.h"

#include "kiln/core/Component.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/render/RenderSystem.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

namespace kiln {
namespace {

constexpr float PanelWidth = 360;
constexpr float LabelWidth = 136;  // field names, left of their text boxes

}  // namespace

InspectorPanel::InspectorPanel(World& w, InspectorModel& m) : world(w), model(m) {}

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
    if (!ready) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready = false;
}

bool InspectorPanel::HandleEvent(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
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
    const bool overPanel = static_cast<float>(mx) >= panelMin[0] && static_cast<float>(mx) <= panelMax[0] &&
                           static_cast<float>(my) >= panelMin[1] && static_cast<float>(my) <= panelMax[1];
    if (e.type == SDL_MOUSEBUTTONDOWN ? overPanel : mouse && (overPanel || io.WantCaptureMouse)) return true;
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT) && io.WantCaptureKeyboard)
        return true;
    if (pick && e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &pw, &ph);
        float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1;
        float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1;
        SceneObject* found = model.Pick({static_cast<float>(e.button.x) * sx,
                                         static_cast<float>(ph) - static_cast<float>(e.button.y) * sy});
        message = found ? "picked " + found->Name() : "nothing with a collider there";
        messageIsError = !found;
        return true;  // the click was the inspector's, not the player's
    }
    return mouse && pick;
}

void InspectorPanel::Draw() {
    if (!shown || !ready) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(PanelWidth, io.DisplaySize.y - 16), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    const bool open = ImGui::Begin("Inspector (F1)");
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    panelMin[0] = pos.x, panelMin[1] = pos.y;
    panelMax[0] = pos.x + size.x, panelMax[1] = pos.y + size.y;
    if (open) {
        DrawTime();
        DrawFigures();
        DrawTree();
        DrawSelected();
        if (!message.empty()) {
            ImGui::Separator();
            ImGui::PushStyleColor(ImGuiCol_Text,
                                  messageIsError ? ImVec4(1, 0.45f, 0.4f, 1) : ImVec4(0.5f, 1, 0.5f, 1));
            ImGui::TextWrapped("%s", message.c_str());
            ImGui::PopStyleColor();
        }
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void InspectorPanel::DrawTime() {
    ImGui::Checkbox("Pause", &model.paused);
    ImGui::SameLine();
    ImGui::BeginDisabled(!model.paused);
    if (ImGui::Button("Step")) model.Step();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1);
    ImGui::SliderFloat("##scale", &model.timeScale, 0.0f, 4.0f, "time x %.2f");
}

void InspectorPanel::DrawFigures() {
    if (!ImGui::CollapsingHeader("Figures", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const RenderSystem& render = world.Service<RenderSystem>();
    ImGui::Text("frame %.2f ms, %d draw calls", render.FrameMilliseconds(), render.LastDrawCalls());
    std::string line;
    for (const InspectorModel::Count& c : model.Counts()) {
        std::string part = fmt::format("{} {}", c.count, c.what);
        if (!line.empty() && line.size() + part.size() > 44) {
            ImGui::TextUnformatted(line.c_str());
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + part;
    }
    if (!line.empty()) ImGui::TextUnformatted(line.c_str());
}

void InspectorPanel::DrawTree() {
    if (!ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::SetNextItemWidth(-70);
    ImGui::InputTextWithHint("##filter", "filter by name", &filter);
    ImGui::SameLine();
    ImGui::Checkbox("Pick", &pick);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("click an object in the world to select it");
    ImGui::BeginChild("tree", ImVec2(0, 220), true);
    SceneObject* selected = model.Selected();
    for (const InspectorModel::Row& row : model.Tree(filter)) {
        ImGui::Indent(static_cast<float>(row.depth) * 12 + 1);
        bool active = row.object->ActiveInHierarchy();
        if (!active || !row.match) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
        std::string label = fmt::format("{}##{}", row.object->Name(), static_cast<const void*>(row.object));
        if (ImGui::Selectable(label.c_str(), row.object == selected)) model.Select(row.object);
        if (row.object == selected && pick) ImGui::SetScrollHereY();
        if (!active || !row.match) ImGui::PopStyleColor();
        ImGui::Unindent(static_cast<float>(row.depth) * 12 + 1);
    }
    ImGui::EndChild();
}

void InspectorPanel::DrawSelected() {
    SceneObject* o = model.Selected();
    if (!o) {
        ImGui::TextDisabled("select an object above, or pick one in the world");
        return;
    }
    bool active = o->ActiveSelf();
    if (ImGui::Checkbox(fmt::format("{}##active", o->Name()).c_str(), &active)) o->SetActive(active);
    ImGui::SameLine();
    ImGui::TextDisabled("layer %d", o->Layer());
    const auto& components = o->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        std::string header = fmt::format("{}##c{}", c.ClassName(), i);
        if (!ImGui::CollapsingHeader(header.c_str(), i < 4 ? ImGuiTreeNodeFlags_DefaultOpen : 0)) continue;
        bool savable = model.OriginOf(c).has_value();
        for (const auto& [name, text] : model.FieldTexts(c)) {
            std::string key = fmt::format("{}/{}/{}", static_cast<const void*>(&c), i, name);
            if (!model.Editable(c, name)) {
                ImGui::TextDisabled("%s", name.c_str());
                ImGui::SameLine(LabelWidth);
                ImGui::TextDisabled("%s", text.c_str());
                continue;
            }
            std::string& box = edits[key];
            if (editing != key) box = text;
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(name.c_str());
            ImGui::SameLine(LabelWidth);
            ImGui::SetNextItemWidth(savable ? -44 : -1);
            if (ImGui::InputText(fmt::format("##{}", key).c_str(), &box,
                                 ImGuiInputTextFlags_EnterReturnsTrue)) {
                std::string problem = model.SetField(c, name, box);
                message = problem.empty() ? fmt::format("{}.{} = {}", c.ClassName(), name, box)
                                          : name + ": " + problem;
                messageIsError = !problem.empty();
            }
            if (ImGui::IsItemActive())
                editing = key;
            else if (editing == key)
                editing.clear();
            if (savable) {
                ImGui::SameLine();
                if (ImGui::SmallButton(fmt::format("Save##{}", key).c_str())) {
                    std::string problem = model.Save(c, name);
                    message = problem.empty() ? fmt::format("{} saved to {}", name, model.LastSavedFile())
                                              : problem;
                    messageIsError = !problem.empty();
                }
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("Save to file");
            }
        }
    }
}

}  // namespace kiln
