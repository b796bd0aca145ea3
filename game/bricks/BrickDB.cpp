/*
 * Answers catalogue look-ups by a linear scan for a size and by random draws for a template or
 * colour.
 */
#include "game/bricks/BrickDB.h"

#include "game/bricks/BrickMatch.h"
#include "kelvo/base/random/ListExtensions.h"

#include "kiln/content/Fields.h"

void BrickDB::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("bricks", bricks);
    v.Field("colors", colors);
}

bool BrickDB::TryGetBrickFabBySize(kiln::Vec3 size, Brick*& brick) const {
    for (const kiln::Ref<Brick>& entry : bricks) {
        Brick* candidate = entry.Get();
        // The height in brick units isn't rounded, so sizes are compared with a tolerance.
        if (candidate && SameBrickSize(candidate->BrickSize(), size)) {
            brick = candidate;
            return true;
        }
    }
    // Clearing the result keeps a failed look-up from leaving an older template in the caller's
    // pointer.
    brick = nullptr;
    return false;
}

Brick* BrickDB::GetRandomBrickFab() const {
    return Kelvo::Base::ListExtensions::GetRandom(bricks).Get();
}

kiln::Material* BrickDB::GetRandomColor() const {
    return Kelvo::Base::ListExtensions::GetRandom(colors).Get();
}
