#pragma once

#include "kelvo/base/ui/BasePanel.h"

/// The start menu panel; authored levels show it.
class MainPanel : public Kelvo::Base::BasePanel {
    KILN_OBJECT(MainPanel, Kelvo::Base::BasePanel)
};
