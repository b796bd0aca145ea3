#pragma once

#include "kelvo/base/ui/BasePanel.h"
#include "kiln/anim/Animator.h"
#include "kiln/core/Ref.h"
#include "kiln/render/Camera.h"
#include "kiln/ui/Canvas.h"

/// `HandOverlay`: a hand cursor for demo recordings. Each frame the hand's object sits on the
/// UI canvas's plane under the pointer, and the animator's "Pressed" tells whether the primary
/// pointer is held (on a touch screen: a finger is down). While no pointer is on the screen
/// (before the first mouse event or touch, or once the mouse left the window) the hand's object
/// is hidden. The UI camera and canvas are taken from the `UiManager` on the overlay's first
/// frame.
class HandOverlay : public Kelvo::Base::BasePanel {
    KILN_OBJECT(HandOverlay, Kelvo::Base::BasePanel)
public:
    kiln::Ref<kiln::Animator> hand;  ///< the hand picture's animator; its object is moved

    void Reflect(kiln::FieldVisitor& v) override;

    static const int PressedAF;

protected:
    void Start() override;
    void Update() override;

private:
    kiln::Ref<kiln::Camera> uiCam;
    kiln::Ref<kiln::Canvas> uiCanvas;
};
