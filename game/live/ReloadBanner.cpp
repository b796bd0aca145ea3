/*
 * Builds a hidden strip of text in the World once, then fills, sizes and reveals it when errors
 * are to be shown. The constructor makes a canvas, a strip under it and a label under the strip,
 * and keeps references to the canvas object and the text. Show composes the message in `shown`,
 * counts its lines to set the strip's height, and activates the canvas object last; Hide
 * deactivates it and clears `shown`.
 */
#include "game/live/ReloadBanner.h"

#include "kiln/core/Format.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"
#include "kiln/ui/Canvas.h"
#include "kiln/ui/Image.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/Text.h"

namespace game {
namespace {

// Serves as both the label's font size and the height counted for each line in Show, so the strip
// grows in step with its text.
constexpr float LineHeight = 34;  // canvas units of a 1080 x 1920 screen
constexpr float Margin = 24;
constexpr std::size_t LineWidth = 56;  // characters of the font that fit across the strip

/// `text` cut into lines of at most `LineWidth` characters at spaces (a longer word alone).
std::vector<std::string> Wrapped(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        // The 1 is the joining space: a line of 50 characters takes a word of 5 (56 in all), but a
        // word of 6 would make 57 and starts a new line. The empty check keeps an overlong word
        // from pushing out a blank line first.
        if (!line.empty() && line.size() + 1 + word.size() > LineWidth) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

ReloadBanner::ReloadBanner(kiln::World& w) : world(w) {
    kiln::SceneObject& canvasObject = world.CreateObject("ReloadBanner");
    canvasObject.SetActive(false);
    world.KeepAcrossLoads(canvasObject);
    kiln::Canvas& canvas = canvasObject.AddComponent<kiln::Canvas>();
    canvas.sortingOrder = 1000;  // over every panel

    kiln::SceneObject& strip = world.CreateObject("Strip");
    strip.GetTransform().SetParent(&canvasObject.GetTransform(), false);
    kiln::RectLayout& stripRect = strip.AddComponent<kiln::RectLayout>();
    stripRect.anchorMin = {0, 1};
    stripRect.anchorMax = {1, 1};
    // With the pivot on the top edge, a taller strip grows downwards from the top of the screen.
    stripRect.pivot = {0.5f, 1};
    strip.AddComponent<kiln::Image>().color = kiln::Color{0.55f, 0.05f, 0.05f, 0.95f};

    kiln::SceneObject& label = world.CreateObject("Errors");
    label.GetTransform().SetParent(&strip.GetTransform(), false);
    kiln::RectLayout& labelRect = label.AddComponent<kiln::RectLayout>();
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    labelRect.sizeDelta = {-2 * Margin, -2 * Margin};
    kiln::Text& t = label.AddComponent<kiln::Text>();
    t.fontSize = LineHeight;
    t.alignment = kiln::TextAnchor::UpperLeft;
    t.color = kiln::Color{1, 1, 1, 1};

    root = kiln::Ref<kiln::SceneObject>(&canvasObject);
    text = kiln::Ref<kiln::Text>(&t);
}

ReloadBanner::~ReloadBanner() {
    if (kiln::SceneObject* r = root.Get()) world.Destroy(*r);
}

void ReloadBanner::Show(const std::vector<kiln::ContentError>& errors) {
    kiln::Text* t = text.Get();
    kiln::SceneObject* r = root.Get();
    // An empty list changes nothing, so a banner already up stays up; taking it down is left to
    // Hide.
    if (!t || !r || errors.empty()) return;
    shown = fmt::format("Content not reloaded: {} error(s); the game goes on as it was", errors.size());
    std::size_t listed = std::min(errors.size(), MaxLines);
    // Starts at 1 for the heading. `MaxLines` caps the errors, not these lines: a long error wraps
    // into several, and each one counts towards the height.
    std::size_t lines = 1;
    for (std::size_t i = 0; i < listed; ++i)
        for (const std::string& line : Wrapped(errors[i].Text())) {
            shown += "\n" + line;
            ++lines;
        }
    if (errors.size() > listed) {
        shown += fmt::format("\n... and {} more (in the log)", errors.size() - listed);
        ++lines;
    }
    t->text = shown;
    if (auto* rect = t->Owner().Parent()->GetComponent<kiln::RectLayout>()) {
        // A heading and one error wrapped into two lines make 3 lines: 3 * 34 + 2 * 24 = 150 units
        // high. The 0 adds nothing to the full width the anchors give.
        rect->sizeDelta = {0, static_cast<float>(lines) * LineHeight + 2 * Margin};
        rect->Apply();
    }
    // In front of the game's canvases, which stand in the world before its camera.
    if (auto* canvas = r->GetComponent<kiln::Canvas>()) {
        // Looked up at each showing, because the banner is kept across scene loads and the main
        // camera may have changed since.
        canvas->worldCamera = kiln::Ref<kiln::Camera>(kiln::Camera::Main(world));
        canvas->planeDistance = 1;
    }
    r->SetActive(true);
}

void ReloadBanner::Hide() {
    shown.clear();
    if (kiln::SceneObject* r = root.Get()) r->SetActive(false);
}

bool ReloadBanner::Shown() const {
    kiln::SceneObject* r = root.Get();
    return r && r->ActiveSelf();
}

}  // namespace game
