#pragma once
/// `BasePanel`: base of every panel and overlay the `UiManager` shows. Showing activates the
/// panel's object, hiding deactivates it; overlays that subscribe to things while shown
/// override both.

#include "kiln/core/Component.h"
#include "kiln/core/SceneObject.h"

namespace Kelvo::Base {

class BasePanel : public kiln::Component {
    KILN_ABSTRACT(BasePanel, kiln::Component)
public:
    virtual void Show() { Owner().SetActive(true); }
    virtual void Hide() { Owner().SetActive(false); }
};

}  // namespace Kelvo::Base
