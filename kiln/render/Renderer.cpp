/*
 * Exposes a renderer's material and sorting fields to content and manages its private material.
 * GetMaterial makes that material on first use and keeps it until SetSharedMaterial drops it.
 */
#include "kiln/render/Renderer.h"

#include "kiln/content/Fields.h"

namespace kiln {

// Written in content as the plain text it is.
template <>
struct FieldTypeOf<SortingLayerName> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            FieldType f = detail::Plain<SortingLayerName>(FieldKind::String, "string");
            f.setText = [](void* p, std::string_view text) { *static_cast<SortingLayerName*>(p) = text; };
            return f;
        }();
        return t;
    }
};

void Renderer::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("material", sharedMaterial);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingOrder", sortingOrder);
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    sharedMaterial = std::move(material);
    // The private material stems from the old shared one, so a reference taken earlier from
    // GetMaterial must not be used after this call.
    ownMaterial.reset();
}

Material& Renderer::GetMaterial() {
    if (!ownMaterial) {
        if (Material* shared = sharedMaterial.Get()) {
            ownMaterial = shared->Copy();
        } else {
            // With nothing to copy, a fresh material still gives the reference something to point
            // to.
            ownMaterial = std::make_shared<Material>();
            ownMaterial->SetName("Default (Instance)");
        }
    }
    return *ownMaterial;
}

}  // namespace kiln
