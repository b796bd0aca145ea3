/*
 * Holds the physics settings that come from content: gravity, whether queries hit triggers, and
 * the layer pairs to ignore. Reflect passes the fields to a visitor, FieldProblems checks them,
 * and OnLoaded logs what it finds.
 */
#include "kiln/physics/PhysicsSettings.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/physics/Describe.h"
#include "kiln/physics/LayerMask.h"

namespace kiln {

void PhysicsSettings::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("gravity", gravity);
    v.Field("queriesHitTriggers", queriesHitTriggers);
    v.Field("ignoredLayerPairs", ignoredLayerPairs);
}

// Gathers every problem instead of stopping at the first. The index goes into the text, so a bad
// `b` in the second pair is named 'ignoredLayerPairs[1].b'.
std::vector<std::string> PhysicsSettings::FieldProblems() const {
    std::vector<std::string> problems;
    if (!IsFinite(gravity))
        problems.push_back(fmt::format("field 'gravity' is {}: it must be finite", Describe(gravity)));
    for (std::size_t i = 0; i < ignoredLayerPairs.size(); ++i) {
        const LayerPair& p = ignoredLayerPairs[i];
        if (!IsLayer(p.a))
            problems.push_back(
                fmt::format("field 'ignoredLayerPairs[{}].a' is {}: layers are 0..31", i, p.a));
        if (!IsLayer(p.b))
            problems.push_back(
                fmt::format("field 'ignoredLayerPairs[{}].b' is {}: layers are 0..31", i, p.b));
    }
    return problems;
}

// Problems are only logged; the values stay as they were loaded.
void PhysicsSettings::OnLoaded() {
    for (const std::string& p : FieldProblems()) Log::Error("PhysicsSettings '{}': {}", Name(), p);
}

}  // namespace kiln
