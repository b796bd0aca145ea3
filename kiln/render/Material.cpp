#include "kiln/render/Material.h"

namespace kiln {

std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(*this);
    copy->SetName(Name() + " (Instance)");
    return copy;
}

}  // namespace kiln
