/*
 * Turns a list of templates into live panels and overlays, made on demand and looked up by exact
 * runtime class. `OnAwake` fills `panelTemplates`; both show calls then go through `FindOrMake`,
 * which searches the list for its role first and copies a template only when that has no entry.
 * Both roles share the manager's transform as parent, so sibling order places panels behind
 * overlays. A show request made before `OnAwake` finds no template and logs an error.
 */
#include "kelvo/base/ui/UiManager.h"

#include <algorithm>

#include "kelvo/base/core/TypeName.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"

namespace Kelvo::Base {
namespace {

// Matches the exact class: asking for a base of a listed panel gives null. An entry whose
// reference is empty gives null too, which `Listed` would still report as present.
BasePanel* Find(const auto& list, const std::type_info& type) {
    for (const auto& e : list)
        if (e.type == std::type_index(type)) return e.panel.Get();
    return nullptr;
}

bool Listed(const auto& list, const std::type_info& type) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& e) { return e.type == std::type_index(type); });
}

}  // namespace

void UiManager::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("uiElements", uiElements);
}

void UiManager::OnAwake() {
    canvas = kiln::Ref<kiln::Canvas>(GetComponent<kiln::Canvas>());
    UiElementsCollection* collection = uiElements.Get();
    if (!collection) {
        kiln::Log::Error("UiManager on '{}': uiElements names no UiElementsCollection; no panel can be shown",
                         Name());
        return;
    }
    for (std::size_t i = 0; i < collection->panels.size(); ++i) {
        BasePanel* source = collection->panels[i].Get();
        if (!source) {
            kiln::Log::Error(
                "UiManager on '{}': panels[{}] of UiElementsCollection '{}' names no panel; it is skipped",
                Name(), i, collection->Name());
            continue;
        }
        // Dereferencing makes `typeid` report the concrete class, since `BasePanel` is
        // polymorphic; this is the key that `typeid(T)` is compared with later.
        const std::type_info& type = typeid(*source);
        // With templates of classes A, B, A, C, only A and B are registered, and a later request
        // for C fails.
        if (Listed(panelTemplates, type)) {
            // Each class may be listed once: registration ends at the second one.
            kiln::Log::Error(
                "UiManager on '{}': panels[{}] of UiElementsCollection '{}' is a second template of {}; "
                "it and the templates after it are not registered",
                Name(), i, collection->Name(), FullTypeName(type));
            return;
        }
        panelTemplates.push_back({std::type_index(type), kiln::Ref<BasePanel>(source)});
    }
    kiln::Log::Info("UiManager on '{}': {} panel templates registered from '{}'", Name(),
                    panelTemplates.size(), collection->Name());
}

void UiManager::Start() {
    // Read once here, so `CanvasSize` is zero before `Start` and does not follow later resizes.
    if (kiln::Canvas* c = canvas.Get()) canvasSize = c->Size();
}

BasePanel* UiManager::MakeFromTemplate(const BasePanel& source) {
    const kiln::SceneObject& from = source.Owner();
    kiln::SceneObject& copy =
        kiln::Instantiate(from, &GetTransform(), GetTransform().Position(), kiln::QuatIdentity);
    // Clears the rotation relative to the parent, so the copy lies in line with the manager's
    // object even when that is turned.
    copy.GetTransform().SetLocalRotation(kiln::QuatIdentity);
    // The copy's components are in the source's order: take the one in the source's place.
    const auto& sourceComponents = from.Components();
    // Matching by position rather than by class picks the right component even if the object
    // carries several panels: a source in slot 2 gives the copy's slot 2.
    for (std::size_t i = 0; i < sourceComponents.size(); ++i)
        if (sourceComponents[i].get() == &source && i < copy.Components().size())
            return dynamic_cast<BasePanel*>(copy.Components()[i].get());
    return nullptr;
}

BasePanel* UiManager::FindOrMake(std::vector<Entry>& list, const std::type_info& type) {
    for (const Entry& e : list)
        if (e.type == std::type_index(type)) return e.panel.Get();
    BasePanel* source = Find(panelTemplates, type);
    if (!source) return nullptr;
    BasePanel* made = MakeFromTemplate(*source);
    // Only a successful copy is stored, so a failed one is tried again at the next request.
    if (made) list.push_back({std::type_index(type), kiln::Ref<BasePanel>(made)});
    return made;
}

BasePanel* UiManager::ShowPanel(const std::type_info& type) {
    BasePanel* panel = FindOrMake(panels, type);
    if (!panel) {
        kiln::Log::Error("Panel of type {} does not exist in list", FullTypeName(type));
        return nullptr;
    }
    // Hiding comes before showing, so asking for the panel that is already current hides it and
    // shows it again, leaving it visible.
    if (BasePanel* current = currentPanel.Get()) current->Hide();
    panel->Show();
    currentPanel = kiln::Ref<BasePanel>(panel);
    panel->GetTransform().SetAsFirstSibling();
    return panel;
}

BasePanel* UiManager::ShowOverlay(const std::type_info& type) {
    BasePanel* overlay = FindOrMake(overlays, type);
    if (!overlay) {
        kiln::Log::Error("Panel of type {} does not exist in list", FullTypeName(type));
        return nullptr;
    }
    overlay->Show();
    return overlay;
}

BasePanel* UiManager::FindOverlay(const std::type_info& type) const {
    return Find(overlays, type);
}

// Compares instances, not classes, so a copy made as a panel is no overlay even if its class has
// one. Null is refused first, since it would equal an entry with an empty reference.
bool UiManager::IsOverlay(const BasePanel* panel) const {
    return panel && std::any_of(overlays.begin(), overlays.end(),
                                [&](const Entry& e) { return e.panel.Get() == panel; });
}

void UiManager::HideOverlay(BasePanel* overlay) {
    if (IsOverlay(overlay)) overlay->Hide();
}

void UiManager::HideAllOverlays() {
    // The index and the re-read size keep the walk valid if a `Hide` override makes another
    // overlay and the vector reallocates.
    for (std::size_t i = 0; i < overlays.size(); ++i)
        if (BasePanel* o = overlays[i].panel.Get()) o->Hide();
}

void UiManager::PushOverlayToFront(BasePanel* overlay) {
    if (IsOverlay(overlay)) overlay->GetTransform().SetAsLastSibling();
}

}  // namespace Kelvo::Base
