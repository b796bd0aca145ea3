#pragma once
/// A brick's flight that lasts until `*release` turns true, so a test can keep a brick in the
/// air (on its way into or out of a stack) for as long as it needs.

#include "kiln/core/Routine.h"

#include <memory>

namespace machines_test {

inline kiln::Routine HoldUntil(std::shared_ptr<bool> release) {
    while (!*release) co_await kiln::NextFrame();
}

}  // namespace machines_test
