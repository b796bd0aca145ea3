/*
 * Declares the order overlay's registration; a forward declaration of ClassRegistry is enough.
 */
#pragma once

namespace kiln {
class ClassRegistry;
}

/// "OrderOverlay".
void RegisterOrderOverlayClasses(kiln::ClassRegistry& registry);
