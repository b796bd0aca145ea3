#pragma once

#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Button.h"

/// The panel of a completed level; its next button's click is offered to authored glue.
class GameDonePanel : public Kelvo::Base::BasePanel {
    KILN_OBJECT(GameDonePanel, Kelvo::Base::BasePanel)
public:
    kiln::Ref<kiln::Button> nextButton;  ///< set by the author

    void Reflect(kiln::FieldVisitor& v) override;

    /// The click event of `nextButton`; nullptr when the panel has no button.
    kiln::Event<>* OnNextClicked() const { return nextButton ? &nextButton->onClick : nullptr; }
};
