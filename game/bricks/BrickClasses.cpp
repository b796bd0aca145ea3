/*
 * Ties the brick types to content files: two classes are registered by type, and BrickData only
 * lists its fields.
 */
#include "game/bricks/BrickClasses.h"

#include "game/bricks/Brick.h"
#include "game/bricks/BrickDB.h"
#include "game/bricks/BrickData.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

void BrickData::Reflect(kiln::FieldVisitor& v) {
    v.Field("brick", brick);
    v.Field("material", material);
}

void RegisterBrickClasses(kiln::ClassRegistry& registry) {
    registry.Register<Brick>();
    registry.Register<BrickDB>();
}
