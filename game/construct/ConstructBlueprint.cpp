/*
 * Keeps the list of places a construct has to fill and answers which one a given brick belongs in.
 * `Init` fills the list with ghosts copied from the authored bricks; afterwards the `occupied`
 * flags change through `SetOccupied`. Lookups by ghost go through `IndexOf`, while `TryGetNext`
 * searches by size and colour. Both walk the list from the front, so its order decides which place
 * is filled first.
 */
#include "game/construct/ConstructBlueprint.h"

#include <algorithm>

#include "game/bricks/BrickMatch.h"
#include "game/construct/Construct.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/render/Renderer.h"

void ConstructBlueprint::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("blueprintMaterial", blueprintMaterial);
}

void ConstructBlueprint::Awake() {
    blueprintBricks.clear();
    outline = kiln::Ref<kiln::Outline>(Owner().GetComponent<kiln::Outline>());
    if (!outline)
        kiln::Log::Warning(
            "ConstructBlueprint on '{}': no Outline on the same object; the ghosts are drawn without a rim",
            Name());
}

void ConstructBlueprint::Init(Construct& construct) {
    kiln::Material* ghostLook = blueprintMaterial.Get();
    if (!ghostLook)
        kiln::Log::Warning(
            "ConstructBlueprint on '{}': field 'blueprintMaterial' is not set; ghosts keep the bricks' own "
            "look",
            Name());
    for (Brick* authored : construct.Bricks()) {
        if (!authored) continue;
        // Copied beside the original, so the copy starts at the same world pose, then moved
        // under the blueprint keeping that pose (and its world scale).
        kiln::Transform* besides = authored->GetTransform().Parent();
        Brick& ghost = kiln::Instantiate(*authored, besides);
        ghost.GetTransform().SetParent(&GetTransform(), true);
        if (ghostLook) ghost.SetMaterial(ghostLook);

        BlueprintBrick place;
        place.brick = kiln::Ref<Brick>(&ghost);
        // Read from the authored brick, since the ghost's own material may just have been replaced
        // by the see-through one.
        if (kiln::Material* m = authored->Material())
            place.color = std::static_pointer_cast<kiln::Material>(m->shared_from_this());
        blueprintBricks.push_back(std::move(place));
    }
    // Done after the loop, when the ghosts are all children of this object and one search finds
    // their renderers.
    if (kiln::Outline* rim = outline.Get())
        rim->AddRenderers(Owner().GetComponentsInChildren<kiln::Renderer>());
}

std::vector<BrickData> ConstructBlueprint::GetWantedBricks() const {
    std::vector<BrickData> wanted;
    for (const BlueprintBrick& place : blueprintBricks)
        if (!place.occupied) wanted.emplace_back(place.brick, kiln::Ref<kiln::Material>(place.color.get()));
    return wanted;
}

bool ConstructBlueprint::IsFree(const Brick* ghost) const {
    const int i = IndexOf(ghost);
    // The index test comes first, as -1 cast to an unsigned type would point far outside the list.
    return i >= 0 && !blueprintBricks[static_cast<std::size_t>(i)].occupied;
}

bool ConstructBlueprint::TryGetNext(const Brick& brickType, Brick*& brick,
                                    std::span<const Brick* const> taken) const {
    const kiln::Vec3 size = brickType.BrickSize();
    const kiln::Color color = brickType.Color();
    for (const BlueprintBrick& place : blueprintBricks) {
        Brick* ghost = place.brick.Get();
        if (place.occupied || !ghost) continue;
        // With three places of one kind, the first occupied and the second's ghost in `taken`, the
        // search passes both and gives the third.
        if (SameBrickSize(ghost->BrickSize(), size) && SameColor(place.WantedColor(), color)) {
            if (std::find(taken.begin(), taken.end(), ghost) != taken.end()) continue;
            brick = ghost;
            return true;
        }
    }
    brick = nullptr;
    return false;
}

int ConstructBlueprint::IndexOf(const Brick* brick) const {
    // Without this test a null `brick` would match a place whose ghost no longer exists, since
    // `Get` gives null for that too.
    if (!brick) return -1;
    for (std::size_t i = 0; i < blueprintBricks.size(); ++i)
        if (blueprintBricks[i].brick.Get() == brick) return static_cast<int>(i);
    return -1;
}

void ConstructBlueprint::SetOccupied(const Brick* brick, bool occupied) {
    if (const int i = IndexOf(brick); i >= 0)
        blueprintBricks[static_cast<std::size_t>(i)].occupied = occupied;
}
