#pragma once

#include "kelvo/base/ui/BasePanel.h"

/// The panel shown while a level is played; every level build shows it.
class IngamePanel : public Kelvo::Base::BasePanel {
    KILN_OBJECT(IngamePanel, Kelvo::Base::BasePanel)
};
