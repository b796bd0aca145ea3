/*
 * Holds the set of renderers that share one outline colour and width. Both ways of adding go
 * through AddRenderer, which uses Contains to keep duplicates out; AddRenderers also skips nulls.
 */
#include "kiln/render/Outline.h"

#include "kiln/content/Fields.h"

#include <algorithm>

namespace kiln {

void Outline::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("renderers", renderers);
    v.Field("color", color);
    v.Field("width", width);
}

void Outline::AddRenderer(Renderer& renderer) {
    if (!Contains(renderer)) renderers.emplace_back(&renderer);
}

void Outline::AddRenderers(const std::vector<Renderer*>& list) {
    for (Renderer* r : list)
        if (r) AddRenderer(*r);
}

// Drops every entry that matches, and does nothing if there is none.
void Outline::RemoveRenderer(Renderer& renderer) {
    std::erase_if(renderers, [&](const Ref<Renderer>& r) { return r.Get() == &renderer; });
}

bool Outline::Contains(const Renderer& renderer) const {
    return std::any_of(renderers.begin(), renderers.end(),
                       [&](const Ref<Renderer>& r) { return r.Get() == &renderer; });
}

}  // namespace kiln
