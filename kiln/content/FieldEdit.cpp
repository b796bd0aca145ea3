/*
 * Shows the reflected fields of an object as JSON-style text and sets a field from JSON text.
 * FieldsOf runs Reflect to list the fields as pointers into the object, and ValueText prints a
 * value by its FieldType, recursing into lists and records. SetFieldFromText finds a field by
 * name, saves its old value in a second object and hands the text to SetValueFromText, which
 * parses it and writes through a FieldReader. The object's FieldProblem is asked last, and a
 * refusal puts the old value back. Both setters return an empty string on success and the reason
 * otherwise.
 */
#include "kiln/content/FieldEdit.h"

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/detail/ErrorSink.h"
#include "kiln/content/detail/FieldList.h"
#include "kiln/content/detail/FieldReader.h"
#include "kiln/content/detail/Json.h"
#include "kiln/core/Math.h"
#include "kiln/core/SceneObject.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace kiln {
namespace {

// A list or array is as editable as its element: a list of references is refused, a list of
// records passes. A list type with no element type counts as not editable.
bool Editable(const FieldType& t) {
    switch (t.kind) {
        case FieldKind::Ref:
        case FieldKind::Event: return false;
        case FieldKind::String: return t.setText == nullptr;  // text kept in another form can't be shown
        case FieldKind::List:
        case FieldKind::Array: return t.element && Editable(*t.element);
        case FieldKind::Record: return true;  // its reference fields are refused when read
        default: return true;
    }
}

// Reads n floats in a row from v, so callers that pass the address of x rely on the members lying
// side by side in order. The floats 0.5 and 2.5 give "[0.5, 2.5]".
std::string Numbers(const float* v, std::size_t n) {
    std::string out = "[";
    for (std::size_t i = 0; i < n; ++i) out += fmt::format("{}{}", i ? ", " : "", v[i]);
    return out + "]";
}

}  // namespace

// t.kind alone picks the cast, so value must point at an object of exactly the type that t
// describes.
std::string ValueText(const void* value, const FieldType& t) {
    switch (t.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(value) ? "true" : "false";
        case FieldKind::Int: return fmt::format("{}", *static_cast<const std::int32_t*>(value));
        case FieldKind::Float: return fmt::format("{}", *static_cast<const float*>(value));
        case FieldKind::Double: return fmt::format("{}", *static_cast<const double*>(value));
        case FieldKind::String:
            if (t.setText) return fmt::format("\"({})\"", t.typeName);
            return detail::Json(*static_cast<const std::string*>(value)).dump();
        case FieldKind::Enum: {
            int i = t.getEnum(value);
            // A value outside the name table is printed as its number instead of indexing past
            // enumNames.
            if (i < 0 || static_cast<std::size_t>(i) >= t.enumCount) return fmt::format("{}", i);
            return detail::Json(std::string(t.enumNames[i])).dump();
        }
        case FieldKind::Vec2: return Numbers(&static_cast<const Vec2*>(value)->x, 2);
        case FieldKind::Vec3: return Numbers(&static_cast<const Vec3*>(value)->x, 3);
        case FieldKind::Vec4: return Numbers(&static_cast<const Vec4*>(value)->x, 4);
        case FieldKind::Quat: {
            Vec3 e = EulerAngles(*static_cast<const Quat*>(value));
            for (int i = 0; i < 3; ++i) {
                e[i] = std::round(e[i] * 1000) / 1000 + 0.0f;  // no 89.99999, no -0
                // Rounding can reach a full turn: 359.9996 becomes 360, which is shown as 0.
                if (e[i] >= 360) e[i] -= 360;
            }
            return Numbers(&e.x, 3);
        }
        case FieldKind::Color: {
            const Color& c = *static_cast<const Color*>(value);
            const float ch[4] = {c.r, c.g, c.b, c.a};
            bool inRange = true;
            for (float x : ch) inRange = inRange && x >= 0 && x <= 1;
            // Two hex digits can only hold 0 to 1. A channel outside that range, or a NaN (which
            // fails both comparisons), makes the whole color print as four plain numbers.
            if (!inRange) return Numbers(ch, 4);
            std::string hex = "\"#";
            // A channel of 0.5 gives 127.5, which rounds to 128 and prints as "80"; 1 prints as
            // "ff".
            for (float x : ch) hex += fmt::format("{:02x}", static_cast<int>(std::lround(x * 255)));
            return hex + "\"";
        }
        case FieldKind::Ref: {
            Object* o = t.refGet(value);
            if (!o) return "null";
            if (auto* so = dynamic_cast<SceneObject*>(o)) return detail::Json(so->Name()).dump();
            if (auto* c = dynamic_cast<Component*>(o))
                return detail::Json(fmt::format("{} on {}", c->ClassName(), c->Owner().Name())).dump();
            if (auto* a = dynamic_cast<Asset*>(o)) return detail::Json(a->Name()).dump();
            return detail::Json(std::string(o->ClassName())).dump();
        }
        case FieldKind::List:
        case FieldKind::Array: {
            std::string out = "[";
            std::size_t n = t.size(value);
            for (std::size_t i = 0; i < n; ++i)
                out += (i ? ", " : "") + ValueText(t.at(const_cast<void*>(value), i), *t.element);
            return out + "]";
        }
        case FieldKind::Record: {
            std::vector<detail::FieldEntry> fields;
            detail::FieldRecorder record(fields);
            t.reflect(const_cast<void*>(value), record);
            std::string out = "{";
            for (std::size_t i = 0; i < fields.size(); ++i)
                out += fmt::format("{}\"{}\": {}", i ? ", " : "", fields[i].name,
                                   ValueText(fields[i].value, *fields[i].type));
            return out + "}";
        }
        case FieldKind::Event: {
            std::size_t n = t.event(const_cast<void*>(value))->WiredCount();
            return fmt::format("\"{} wired response(s)\"", n);
        }
    }
    return "null";
}

namespace {

/// Edits from a tool name no other file: a reference is refused.
class NoRefs final : public detail::RefSource {
public:
    explicit NoRefs(detail::ErrorSink& sink) : errors(sink) {}
    // The empty result comes with an error in the sink, and that error is what makes
    // SetValueFromText refuse the edit.
    detail::RefLookup Find(const std::string&, const std::string& path) override {
        errors.Add(path, "references are not set here: edit the content file");
        return {};
    }

private:
    detail::ErrorSink& errors;
};

}  // namespace

// The views keep the order in which Reflect names the fields, and their value pointers lead into
// target, so they are good only while target lives.
std::vector<FieldView> FieldsOf(Object& target) {
    std::vector<detail::FieldEntry> fields;
    detail::FieldRecorder record(fields);
    target.Reflect(record);
    std::vector<FieldView> out;
    out.reserve(fields.size());
    for (const auto& f : fields) out.push_back({f.name, f.value, f.type, Editable(*f.type)});
    return out;
}

std::string FieldText(const FieldView& field) {
    return ValueText(field.value, *field.type);
}

std::string SetFieldFromText(Object& target, std::string_view name, std::string_view text,
                             const ClassRegistry& registry) {
    std::vector<FieldView> fields = FieldsOf(target);
    std::size_t at = 0;
    while (at < fields.size() && fields[at].name != name) ++at;
    if (at == fields.size()) return fmt::format("{} has no field '{}'", target.ClassName(), name);
    const FieldView& field = fields[at];
    if (!field.editable)
        return fmt::format("'{}' is {}: edit it in the content file", name, field.type->typeName);

    // The old value is kept in a fresh object of the same class, to put back on a refusal.
    std::shared_ptr<Object> keep = registry.Create(std::string(target.ClassName()));
    std::vector<FieldView> kept;
    if (keep) {
        kept = FieldsOf(*keep);
        // Both lists come from Reflect on the same class, so the index found in the target names
        // the same field here.
        kept[at].type->assign(kept[at].value, field.value);
    }

    std::string problem = SetValueFromText(field.value, *field.type, text, registry);
    // The object's own check runs with the new value already in place, since it judges the object
    // as a whole.
    if (problem.empty()) problem = target.FieldProblem();
    if (!problem.empty() && keep) field.type->assign(field.value, kept[at].value);
    return problem;
}

// Writes straight into value and does not restore it on failure; SetFieldFromText does that for a
// field.
std::string SetValueFromText(void* value, const FieldType& type, std::string_view text,
                             const ClassRegistry& registry) {
    detail::JsonParse parsed = detail::ParseJson(std::string(text));
    if (!parsed.ok) return "not a JSON value: " + parsed.message;
    std::vector<ContentError> own, all;
    detail::ErrorSink sink("edited value", own, all);
    NoRefs refs(sink);
    detail::FieldReader reader(sink, registry, refs);
    // An added error refuses the edit even if the reader returned true. Only the first message is
    // returned, or "refused" when the reader failed without giving one.
    if (!reader.ReadValue(parsed.document, value, type, "") || !own.empty())
        return own.empty() ? "refused" : own.front().message;
    return {};
}

}  // namespace kiln
