#pragma once

#include "kiln/core/Component.h"

/// `Machine`: a marker that level content may put on a machine's object; the game never asks
/// for it.
class Machine : public kiln::Component {
    KILN_OBJECT(Machine, kiln::Component)
};
