#pragma once
/// `LoadScene`: the loading scene's one job. On its first frame it starts loading the game scene
/// "Main" in place of the open scenes and, while the load is not done, shows its progress on
/// `barFill` once a frame. It never fills the bar by itself: the bar shows the last progress
/// read before the load completed (the load then replaces this scene).

#include <memory>

#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/Scene.h"
#include "kiln/ui/Image.h"

class LoadScene : public kiln::Component {
    KILN_OBJECT(LoadScene, kiln::Component)
public:
    static constexpr const char* GameScene = "Main";

    kiln::Ref<kiln::Image> barFill;  ///< a filled image; set by the author

    void Reflect(kiln::FieldVisitor& v) override;

    /// The load started on the first frame (nullptr before it), for whoever shows its progress.
    std::shared_ptr<const kiln::SceneLoadOperation> Operation() const { return load; }

protected:
    void Start() override;

private:
    kiln::Routine LoadGameScene();

    std::shared_ptr<kiln::SceneLoadOperation> load;
};
