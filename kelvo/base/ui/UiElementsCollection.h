#pragma once

#include <vector>

#include "kelvo/base/ui/BasePanel.h"
#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"

namespace Kelvo::Base {

/// Every panel and overlay template of the game, each class at most once; the `UiManager`
/// makes its panels from these.
class UiElementsCollection : public kiln::Asset {
    KILN_OBJECT(UiElementsCollection, kiln::Asset)
public:
    std::vector<kiln::Ref<BasePanel>> panels;  ///< templates (the panel component on a template's root)

    void Reflect(kiln::FieldVisitor& v) override;
};

}  // namespace Kelvo::Base
