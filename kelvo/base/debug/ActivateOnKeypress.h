#pragma once
/// `ActivateOnKeypress`: keeps the direct children of its object hidden until a developer holds
/// `ActivationKey` on a desktop keyboard, then shows them for good. Grandchildren keep their own
/// flags. The key is authored by its name ("Space", "F3", "A"); the space bar by default.

#include <string>

#include "kiln/core/Component.h"
#include "kiln/input/Keyboard.h"

class ActivateOnKeypress : public kiln::Component {
    KILN_OBJECT(ActivateOnKeypress, kiln::Component)
public:
    /// The key's name; an unknown name is reported when the component is created.
    std::string ActivationKey = "Space";

    /// The key it waits for (None when the name is unknown).
    kiln::Key Key() const { return key; }

    void Reflect(kiln::FieldVisitor& v) override;

protected:
    /// Hides the children.
    void Awake() override;
    /// Shows the children on each frame the key is held.
    void Update() override;

private:
    void SetActive(bool active);

    kiln::Key key = kiln::Key::Space;
};
