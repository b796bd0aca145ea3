#pragma once

#include "kiln/core/Component.h"

/// The root of every level template. A level is built as a copy of its template under the
/// level mode and destroyed by a restart.
class Level : public kiln::Component {
    KILN_OBJECT(Level, kiln::Component)
};
