#pragma once

#include "game/level/Level.h"
#include "game/look/YardArea.h"
#include "kiln/core/Ref.h"
#include "kiln/render/CameraFraming.h"

/// `YardFraming`: frames the follow camera by the level being played, on any screen shape.
/// - A screen narrower than `referenceAspect` (a tall phone) widens the angle of view, up to
///   `maxFieldOfView`, so it sees as much of the yard's width as the shot was made for.
/// - The camera backs off (up to `maxZoomOut` times its offset) until the level's play area,
///   grown by `playMargin`, fits across the picture at the player's depth; a play area that
///   fits is kept in the picture whole (the camera looks at its middle, across), a wider one
///   is followed with the player up to its edges (no empty yard beyond them in the picture).
/// - Along the view the play area is framed likewise, in the ground seen between the HUD's
///   bands (`hudTop`, `hudBottom`): kept whole where it fits, else followed up to its ends.
/// - It comes closer again (down to `minZoom`) where the picture would be wider than the yard
///   or deeper than `depthShare` of it (so that there is room to follow the player), the depth
///   judged as `referenceAspect` sees it: a taller screen keeps the width and sees a little
///   more of the yard's depth (past the north and south walls in the middle), and the
///   point it looks at is held back from the walls so that the ground seen at the player's
///   depth and the top and bottom of the picture stay inside the yard.
/// - The player is always kept within the middle of the picture (`safeWidth` of the half
///   width at its depth, `safeBottom`..`safeTop` of its height), which wins over the walls.
/// Without a level it leaves the shot as authored. The level's yard and play area are read
/// once per level (a restart builds a new one).
class YardFraming : public kiln::CameraFraming {
    KILN_OBJECT(YardFraming, kiln::CameraFraming)
public:
    float referenceAspect = 9.0f / 16.0f;  ///< width / height the shot was made for
    float maxFieldOfView = 72;  ///< vertical, degrees
    float playMargin = 1.5f;  ///< world units kept around the play area
    float maxZoomOut = 1.45f;
    float minZoom = 0.7f;
    float depthShare = 0.85f;  ///< of the yard's depth (along the view) the picture may span
    float safeWidth = 0.6f;  ///< of the half width at the player's depth, each side of the middle
    float safeBottom = 0.18f;  ///< of the picture's height, from its bottom
    float safeTop = 0.62f;
    float hudTop = 0.07f;  ///< of the picture's height the HUD covers at the top (the goal strip)
    float hudBottom = 0.05f;  ///< and at the bottom (the buttons)

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    void Frame(Shot& shot) override;

    /// The areas of the level framed last (empty rectangles before the first level).
    const YardArea& Area() const { return area; }

private:
    kiln::Ref<Level> framed;
    YardArea area;
    bool logPending = false;  ///< a new level's framing is logged once
};
