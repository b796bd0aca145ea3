#pragma once
/// `UiManager`: the game's screen interface, on the UI canvas's object. One panel is current at
/// a time (showing one hides the one before); overlays are shown, hidden and brought to the
/// front one by one on top of it. Each panel or overlay is copied from its template in
/// `uiElements` the first time its class is asked for and kept for reuse; the same template
/// used in both roles gets two separate copies. The manager is a single component, so it and
/// everything below it survive scene loads.

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "kelvo/base/core/Singleton.h"
#include "kelvo/base/ui/BasePanel.h"
#include "kelvo/base/ui/UiElementsCollection.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Camera.h"
#include "kiln/ui/Canvas.h"

namespace Kelvo::Base {

class UiManager : public Singleton<UiManager> {
    KILN_OBJECT(UiManager, Singleton<UiManager>)
public:
    kiln::Ref<UiElementsCollection> uiElements;  ///< set by the author

    void Reflect(kiln::FieldVisitor& v) override;

    kiln::Canvas* Canvas() const { return canvas.Get(); }
    /// The camera that shows the canvas (the canvas's world camera).
    kiln::Camera* Camera() const { return canvas ? canvas->worldCamera.Get() : nullptr; }
    /// The canvas's size in canvas units, taken on the manager's first frame.
    kiln::Vec2 CanvasSize() const { return canvasSize; }

    /// Makes the panel of class T current: hides the current one, shows T's (made on first
    /// use) and puts it first among its siblings, behind every overlay. Logs an error and
    /// returns nullptr, changing nothing, when T has no panel and no template.
    template <class T>
    T* ShowPanel() {
        return dynamic_cast<T*>(ShowPanel(typeid(T)));
    }
    BasePanel* GetCurrentPanel() const { return currentPanel.Get(); }
    /// The current panel if it is a T or derives from one.
    template <class T>
    T* GetCurrentPanelAs() const {
        return dynamic_cast<T*>(currentPanel.Get());
    }
    /// True with `panel` set only when the current panel's class is exactly T.
    template <class T>
    bool TryGetCurrentPanel(T*& panel) const {
        BasePanel* current = currentPanel.Get();
        panel = current && typeid(*current) == typeid(T) ? dynamic_cast<T*>(current) : nullptr;
        return panel != nullptr;
    }

    /// Shows the overlay of class T, made on first use in front of everything made before it.
    /// Leaves the current panel and the drawing order alone.
    template <class T>
    T* ShowOverlay() {
        return dynamic_cast<T*>(ShowOverlay(typeid(T)));
    }
    template <class T>
    void HideOverlay() {
        if (BasePanel* o = FindOverlay(typeid(T))) o->Hide();
    }
    /// Hides `overlay` if it is one of this manager's overlays (a panel is not hidden here).
    void HideOverlay(BasePanel* overlay);
    /// Hides every overlay made so far, in the order they were made, shown or not.
    void HideAllOverlays();
    /// Moves the overlay of class T to the last place among its siblings, in front of all.
    template <class T>
    void PushOverlayToFront() {
        PushOverlayToFront(FindOverlay(typeid(T)));
    }
    void PushOverlayToFront(BasePanel* overlay);
    /// The overlay of class T if it was made (it is not made here).
    template <class T>
    T* GetOverlay() const {
        return dynamic_cast<T*>(FindOverlay(typeid(T)));
    }
    /// Whether the overlay of class T exists with its own object switched on.
    template <class T>
    bool IsOverlayActive() const {
        BasePanel* o = FindOverlay(typeid(T));
        return o && o->Owner().ActiveSelf();
    }

protected:
    /// Takes the canvas and registers the templates by their concrete class.
    void OnAwake() override;
    void Start() override;

private:
    struct Entry {
        std::type_index type;
        kiln::Ref<BasePanel> panel;
    };

    BasePanel* ShowPanel(const std::type_info& type);
    BasePanel* ShowOverlay(const std::type_info& type);
    /// The stored instance of `type` in `list`, or one made from its template (then stored).
    BasePanel* FindOrMake(std::vector<Entry>& list, const std::type_info& type);
    BasePanel* FindOverlay(const std::type_info& type) const;
    BasePanel* MakeFromTemplate(const BasePanel& source);
    bool IsOverlay(const BasePanel* panel) const;

    std::vector<Entry> panelTemplates;
    std::vector<Entry> panels;
    std::vector<Entry> overlays;  ///< in the order they were made
    kiln::Ref<BasePanel> currentPanel;
    kiln::Ref<kiln::Canvas> canvas;
    kiln::Vec2 canvasSize{0, 0};
};

}  // namespace Kelvo::Base
