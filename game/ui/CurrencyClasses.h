#pragma once

namespace kiln {
class ClassRegistry;
}

/// Makes the coin counter, its bursts and its overlay known to content files.
void RegisterCurrencyClasses(kiln::ClassRegistry& registry);
