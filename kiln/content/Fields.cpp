/*
 * Defines the shared descriptions of the plain field types and the joining of type names.
 */
#include "kiln/content/Fields.h"

namespace kiln {

// Appends in two steps because a string and a string_view have no common `+` in C++20.
std::string detail::JoinTypeName(std::string_view kind, std::string_view name) {
    std::string joined(kind);
    joined += name;
    return joined;
}

// Each Get builds its description on the first call and returns that same object from then on, so
// callers can keep the reference.
#define KILN_PLAIN_FIELD(Type, Kind, Name)                                     \
    const FieldType& FieldTypeOf<Type>::Get() {                                \
        static const FieldType t = detail::Plain<Type>(FieldKind::Kind, Name); \
        return t;                                                              \
    }
KILN_PLAIN_FIELD(bool, Bool, "bool")
KILN_PLAIN_FIELD(std::int32_t, Int, "int")
KILN_PLAIN_FIELD(float, Float, "float")
KILN_PLAIN_FIELD(double, Double, "double")
KILN_PLAIN_FIELD(std::string, String, "string")
KILN_PLAIN_FIELD(Vec2, Vec2, "vector2")
KILN_PLAIN_FIELD(Vec3, Vec3, "vector3")
KILN_PLAIN_FIELD(Vec4, Vec4, "vector4")
KILN_PLAIN_FIELD(Quat, Quat, "rotation")
KILN_PLAIN_FIELD(Color, Color, "colour")
#undef KILN_PLAIN_FIELD

}  // namespace kiln
