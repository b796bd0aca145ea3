#pragma once
/// Reading and writing one object's reflected fields as content text, for tools that edit a
/// running game (the inspector): a value is shown in the form a content file gives it
/// (`[1.2, 1, 0]`, `"Output"`, `"#ff8000ff"`) and set from such text through the content reader,
/// so an edit takes the same kinds and ranges a file may hold, and the object's own
/// `FieldProblem` check. References, lists of references and wired events are shown, not set.

#include "kiln/content/Fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiln {

class ClassRegistry;

struct FieldView {
    std::string_view name;
    void* value = nullptr;
    const FieldType* type = nullptr;
    /// Can be set from text (not a reference, an event or a list holding either).
    bool editable = false;
};

/// The fields `target` declares, in its `Reflect` order.
std::vector<FieldView> FieldsOf(Object& target);

/// The value as content JSON text: numbers in their shortest form, vectors as `[x, y, z]`, a
/// rotation as Euler degrees, a colour as `"#rrggbbaa"` (an array when a channel is outside
/// 0..1), an enum by its name, a reference by what it names (`null`, `"Spawn"`).
std::string FieldText(const FieldView& field);

/// Sets field `name` of `target` from content JSON text as a content file would. Returns ""
/// when it was set, else what is wrong (not JSON, the wrong kind, out of range, a problem the
/// object reports); then the field keeps the value it had.
std::string SetFieldFromText(Object& target, std::string_view name, std::string_view text,
                             const ClassRegistry& registry);

/// `FieldText` of any value of a reflected type.
std::string ValueText(const void* value, const FieldType& type);

/// Reads content JSON text into `value` (of `type`) as a content file's field is read; "" when
/// it was, else what is wrong (`value` may then be partly written: read into a copy).
std::string SetValueFromText(void* value, const FieldType& type, std::string_view text,
                             const ClassRegistry& registry);

}  // namespace kiln
