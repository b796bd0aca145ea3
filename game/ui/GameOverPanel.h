#pragma once

#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Button.h"

/// The panel of a failed level; its retry button's click is offered to authored glue.
class GameOverPanel : public Kelvo::Base::BasePanel {
    KILN_OBJECT(GameOverPanel, Kelvo::Base::BasePanel)
public:
    kiln::Ref<kiln::Button> retryButton;  ///< set by the author

    void Reflect(kiln::FieldVisitor& v) override;

    /// The click event of `retryButton`; nullptr when the panel has no button.
    kiln::Event<>* OnRetryClicked() const { return retryButton ? &retryButton->onClick : nullptr; }
};
