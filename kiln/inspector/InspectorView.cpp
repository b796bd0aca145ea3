/*
 * Draws the inspector window with ImGui and turns clicks and typed text into calls on the model.
 * Draw belongs between ImGui's NewFrame and Render; besides drawing, it records the window's
 * rectangle, which Contains uses to answer event handlers between frames. The widgets work on live
 * state, so an edit takes effect during the draw itself. Picks, edits and saves share one message
 * line, where the latest result replaces the one before.
 */
#include "kiln/inspector/InspectorView.h"

#include "kiln/core/Component.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/render/RenderSystem.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

#include <algorithm>

namespace kiln {
namespace {

constexpr float PanelWidth = 360;
constexpr float LabelWidth = 136;  // field names, left of their text boxes

}  // namespace

InspectorView::InspectorView(World& w, InspectorModel& m) : world(w), model(m) {}

// Edges count as inside. The rectangle is from the last Draw and stays while the panel is hidden,
// so callers test that it is shown first.
bool InspectorView::Contains(float x, float y) const {
    return x >= panelMin[0] && x <= panelMax[0] && y >= panelMin[1] && y <= panelMax[1];
}

void InspectorView::Picked(SceneObject* found) {
    message = found ? "picked " + found->Name() : "nothing with a collider there";
    messageIsError = !found;
}

void InspectorView::Draw() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    // The margin is 8 on each side: a display 320 wide gets a window of min(360, 304) = 304 at
    // font scale 1. Set at first use only, so the user can move and resize it.
    ImGui::SetNextWindowSize(
        ImVec2(std::min(PanelWidth * io.FontGlobalScale, io.DisplaySize.x - 16), io.DisplaySize.y - 16),
        ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.88f);
    const bool open = ImGui::Begin("Inspector (F1)");
    // Read even when Begin returns false, so a collapsed window covers just its title bar. End is
    // likewise due in both cases.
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
            // The message goes in as an argument, since a percent sign in a name or value would
            // otherwise be read as a format.
            ImGui::TextWrapped("%s", message.c_str());
            ImGui::PopStyleColor();
        }
    }
    ImGui::End();
}

void InspectorView::DrawTime() {
    ImGui::Checkbox("Pause", &model.paused);
    ImGui::SameLine();
    // Step is greyed out while running because BeforeFrame would drop the request.
    ImGui::BeginDisabled(!model.paused);
    if (ImGui::Button("Step")) model.Step();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1);
    ImGui::SliderFloat("##scale", &model.timeScale, 0.0f, 4.0f, "time x %.2f");
}

void InspectorView::DrawFigures() {
    if (!ImGui::CollapsingHeader("Figures", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const RenderSystem& render = world.Service<RenderSystem>();
    ImGui::Text("frame %.2f ms, %d draw calls", render.FrameMilliseconds(), render.LastDrawCalls());
    std::string line;
    for (const InspectorModel::Count& c : model.Counts()) {
        std::string part = fmt::format("{} {}", c.count, c.what);
        // Starts a new line before a part that would pass 44 characters: 38 so far and a part of 8
        // make 46, so the 38 are printed first. The comma and space are not counted.
        if (!line.empty() && line.size() + part.size() > 44) {
            ImGui::TextUnformatted(line.c_str());
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + part;
    }
    if (!line.empty()) ImGui::TextUnformatted(line.c_str());
}

void InspectorView::DrawTree() {
    if (!ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::SetNextItemWidth(-70);
    ImGui::InputTextWithHint("##filter", "filter by name", &filter);
    ImGui::SameLine();
    ImGui::Checkbox("Pick", &pick);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("click an object in the world to select it");
    ImGui::BeginChild("tree", ImVec2(0, 220), true);
    SceneObject* selected = model.Selected();
    for (const InspectorModel::Row& row : model.Tree(filter)) {
        // ImGui takes an indent of 0 to mean its default spacing, so 1 is added: roots get 1,
        // depth 2 gets 25. Unindent must be given the same sum.
        ImGui::Indent(static_cast<float>(row.depth) * 12 + 1);
        bool active = row.object->ActiveInHierarchy();
        // Grey marks an inactive object, or one listed only for a match below it. The condition
        // must be the same at the pop, or the style stack goes out of balance.
        if (!active || !row.match) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1));
        // The address after ## is not shown but keeps the ids apart when objects share a name.
        std::string label = fmt::format("{}##{}", row.object->Name(), static_cast<const void*>(row.object));
        if (ImGui::Selectable(label.c_str(), row.object == selected)) model.Select(row.object);
        // While picking, the selected row is kept in view, so a click in the world can be followed
        // in a long list.
        if (row.object == selected && pick) ImGui::SetScrollHereY();
        if (!active || !row.match) ImGui::PopStyleColor();
        ImGui::Unindent(static_cast<float>(row.depth) * 12 + 1);
    }
    ImGui::EndChild();
}

void InspectorView::DrawSelected() {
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
        // The first four components start open. Closed ones are skipped before their origin and
        // fields are looked up, which would otherwise be done every frame.
        if (!ImGui::CollapsingHeader(header.c_str(), i < 4 ? ImGuiTreeNodeFlags_DefaultOpen : 0)) continue;
        bool savable = model.OriginOf(c).has_value();
        for (const auto& [name, text] : model.FieldTexts(c)) {
            std::string key = fmt::format("{}/{}/{}", static_cast<const void*>(&c), i, name);
            if (!model.Editable(c, name)) {
                ImGui::TextDisabled("%s", name.c_str());
                ImGui::SameLine(LabelWidth * ImGui::GetIO().FontGlobalScale);
                ImGui::TextDisabled("%s", text.c_str());
                continue;
            }
            std::string& box = edits[key];
            // A box follows the live value each frame, except the one being edited, whose typed
            // text would be overwritten.
            if (editing != key) box = text;
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(name.c_str());
            ImGui::SameLine(LabelWidth * ImGui::GetIO().FontGlobalScale);
            ImGui::SetNextItemWidth(savable ? -44 : -1);
            // Only Enter applies the text. Leaving the box without it ends the edit below, and the
            // next frame shows the live value again.
            if (ImGui::InputText(fmt::format("##{}", key).c_str(), &box,
                                 ImGuiInputTextFlags_EnterReturnsTrue)) {
                std::string problem = model.SetField(c, name, box);
                message = problem.empty() ? fmt::format("{}.{} = {}", c.ClassName(), name, box)
                                          : name + ": " + problem;
                messageIsError = !problem.empty();
            }
            // Asks about the last widget drawn, which must still be the text box; after the Save
            // button it would ask about that.
            if (ImGui::IsItemActive())
                editing = key;
            else if (editing == key)
                editing.clear();
            if (savable) {
                ImGui::SameLine();
                if (ImGui::SmallButton(fmt::format("Save##{}", key).c_str())) {
                    // Saves the value the component has now, so a typed value must be entered
                    // first to reach the file.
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
