#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/guide/GuideTarget.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/ui/Disc.h"
#include "kiln/ui/RectLayout.h"
#include "kiln/ui/Text.h"

/// `GuideOverlay`: on the in-game panel, shows the player where to go next on the level being
/// played (`GuideTarget`, asked every `planEvery` seconds): `arrow` bobs above the target
/// (unless the character stands next to it) and `ring` circles it on the ground; a target off the picture (or
/// under the HUD's strips, `topReserved` and `bottomReserved` canvas units) gets the arrow at the picture's
/// edge instead, `edgeInset` inside it, turned to point at the target. On a level with a `Tutorial`, `hint`
/// (its box `hintBox`) says the step the player is at, just under the top strip — or, when the target shows
/// there, just above the bottom one — so it never covers what it points to. Nothing shows once the level is
/// done or failed.
class GuideOverlay : public kiln::Component {
    KILN_OBJECT(GuideOverlay, kiln::Component)
public:
    kiln::Ref<kiln::RectLayout> arrow;  ///< its picture points down
    kiln::Ref<kiln::Disc> ring;
    kiln::Ref<kiln::RectLayout> hintBox;
    kiln::Ref<kiln::Text> hint;
    float planEvery = 0.25f;  ///< seconds between looks at the level
    float arrowHeight = 1.2f;  ///< world units above the top of the target
    float edgeInset = 80;  ///< canvas units
    float topReserved = 170;  ///< canvas units at the top covered by the HUD
    float bottomReserved = 120;  ///< canvas units at the bottom covered by the HUD

    void Reflect(kiln::FieldVisitor& v) override;

    /// What the guide points at now, and whether the arrow sits at the picture's edge.
    const GuideTarget& Target() const { return target; }
    bool AtEdge() const { return atEdge; }
    /// The tutorial step shown (0 move, 1 pick up, 2 bring), or -1 for none.
    int TutorialStep() const { return step; }

protected:
    void LateUpdate() override;

private:
    void BeginLevel(Level* level);
    void FollowTutorial();
    void Place();
    void Hide();
    /// The level's character, looked up among the world's characters once per level (again
    /// while there is none).
    Player* LevelPlayer();

    std::vector<std::shared_ptr<const ReceiverRule>> rules = GuideTarget::DefaultRules();
    kiln::Ref<Level> level;
    kiln::Ref<Player> player;
    GuideTarget target;
    double nextPlan = 0;
    bool atEdge = false;
    int step = -1;
    kiln::Vec3 start{0, 0, 0};  ///< where the character stood when the level began
    int lastCarried = 0;
};
