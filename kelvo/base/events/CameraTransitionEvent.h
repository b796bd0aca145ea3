#pragma once

#include <string>

#include "kelvo/base/events/IEvent.h"

namespace Kelvo::Events {

/// Which camera to switch to and how; the argument of the camera system's transitions.
struct CameraTransitionEvent : IEvent {
    enum class Transition { Blend = 0, Cut = 1 };

    std::string camera;  ///< name of the camera to switch to
    Transition transition = Transition::Blend;
};

}  // namespace Kelvo::Events
