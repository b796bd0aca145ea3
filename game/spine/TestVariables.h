#pragma once

#include "kiln/core/Object.h"

/// The game's second settings asset, for development switches; it has no fields yet.
class TestVariables : public kiln::Asset {
    KILN_OBJECT(TestVariables, kiln::Asset)
};
