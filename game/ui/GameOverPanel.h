#pragma once

#include <string>

#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Button.h"
#include "kiln/ui/Text.h"

/// The panel of a failed level; its retry button's click is offered to authored glue.
/// `reasonLabel` (optional) says what was missing.
class GameOverPanel : public Kelvo::Base::BasePanel {
    KILN_OBJECT(GameOverPanel, Kelvo::Base::BasePanel)
public:
    kiln::Ref<kiln::Button> retryButton;  ///< set by the author
    kiln::Ref<kiln::Text> reasonLabel;

    void Reflect(kiln::FieldVisitor& v) override;

    /// The click event of `retryButton`; nullptr when the panel has no button.
    kiln::Event<>* OnRetryClicked() const { return retryButton ? &retryButton->onClick : nullptr; }

    /// Shows what was missing ("2 of 3 customers served").
    void ShowReason(const std::string& reason) {
        if (kiln::Text* t = reasonLabel.Get()) t->text = reason;
    }
};
