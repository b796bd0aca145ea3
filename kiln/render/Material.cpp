/*
 * Hands a material's fields to a visitor and makes copies whose colour and flags can change apart
 * from the original's; copying a copy adds the suffix again.
 */
#include "kiln/render/Material.h"

#include "kiln/content/Fields.h"

namespace kiln {

void Material::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("color", color);
    v.Field("blend", blend);
    v.Field("unlit", unlit);
    v.Field("mark", mark);
}

std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(*this);
    copy->SetName(Name() + " (Instance)");
    return copy;
}

}  // namespace kiln
