#pragma once
/// The fields an object or record declares, listed by running its `Reflect` once.
/// Used by the loader (to find a field by name) and the copier (to pair source and copy).

#include "kiln/content/Fields.h"

#include <string_view>
#include <vector>

namespace kiln::detail {

struct FieldEntry {
    std::string_view name;  ///< the literal given to `Field`
    void* value;
    const FieldType* type;
};

class FieldRecorder final : public FieldVisitor {
public:
    explicit FieldRecorder(std::vector<FieldEntry>& into) : out(into) {}
    void Visit(std::string_view name, void* value, const FieldType& type) override {
        out.push_back({name, value, &type});
    }

private:
    std::vector<FieldEntry>& out;
};

}  // namespace kiln::detail
