#pragma once
/// Field reflection: each class declares its authored fields once, in `Reflect`:
///
///     void Reflect(kiln::FieldVisitor& v) override {
///         Super::Reflect(v);
///         v.Field("duration", duration);
///         v.Field("fab", fab);            // Ref<Brick>
///         v.Field("stacks", stacks);      // std::vector<Ref<Transform>>
///     }
///
/// The same declaration drives loading from content files, template copies (references
/// inside the copied tree are remapped to the copies) and validation. `Reflect` names members
/// of the object (not things it points to) and lists the same fields for every object of the
/// class, whatever their values: copies pair the fields of source and copy by position. Field
/// names are string literals. See docs/CONTENT.md for how each kind is written in JSON.
///
/// Supported field types: bool, int32, float, double, std::string, enums declared with
/// `KILN_ENUM`, Vec2/Vec3/Vec4, Quat, Color, `Ref<T>` to objects, components and assets,
/// std::vector and std::array of any supported type, records (plain structs with a
/// `void Reflect(FieldVisitor&)` member, such as a MinMax or an order row) and `Event<...>`
/// (wired responses).

#include "kiln/content/EnumNames.h"
#include "kiln/content/WiredHandler.h"
#include "kiln/core/Event.h"
#include "kiln/core/Math.h"
#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace kiln {

class FieldVisitor;

// GCC's -Wshadow takes the scoped enumerators Vec2 ... Quat for shadows of the kiln::Vec2 ...
// types they are named after; scoped enumerators can't shadow anything.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Ref,
    List,
    Array,
    Record,
    Event
};
#pragma GCC diagnostic pop

/// A type-erased description of one field type; one static instance per C++ type.
struct FieldType {
    FieldKind kind;
    const char* typeName;  ///< for error messages ("float", "reference to Brick", "list of int")

    // String: set from the text read, for a type that keeps its text in another form than a
    // std::string (none: the field is a std::string).
    void (*setText)(void*, std::string_view) = nullptr;

    // Enum: value names, indexed by value.
    const std::string_view* enumNames = nullptr;
    std::size_t enumCount = 0;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;

    // Ref: the target class test and access.
    const char* refClassName = nullptr;  ///< "Brick"
    bool (*refAccepts)(const Object*) = nullptr;
    Object* (*refGet)(const void*) = nullptr;
    void (*refSet)(void*, Object*) = nullptr;

    // List / Array: element access.
    const FieldType* element = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;  ///< null for arrays
    void* (*at)(void*, std::size_t) = nullptr;

    // Record: visit its fields.
    void (*reflect)(void*, FieldVisitor&) = nullptr;

    // Event: its wired responses, and the argument types of its run-time signature (as
    // `std::tuple` of the decayed types, to compare with a handler's parameters).
    WiredEventBase* (*event)(void*) = nullptr;
    std::type_index eventArgs = typeid(void);
    const char* eventArgsText = nullptr;  ///< "(int, float)"
    void (*clearWired)(void*) = nullptr;
    /// Adds one wired response bound to its handler (the loader has checked that they fit).
    void (*wire)(void*, const WiredBinding&) = nullptr;

    // Every kind: plain value copy (refs copied as they are; remapping is the copier's job).
    void (*assign)(void* dst, const void* src) = nullptr;
};

/// Walks an object's fields. Back-ends (loader, copier, validator, writer) implement `Visit`.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    template <class T>
    void Field(std::string_view name, T& value);

    /// One field: its name, its address and what it is.
    virtual void Visit(std::string_view name, void* value, const FieldType& type) = 0;
};

// ---------------------------------------------------------------- type descriptions

template <class T, class = void>
struct FieldTypeOf;

namespace detail {
template <class T>
void Assign(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <class T>
inline FieldType Plain(FieldKind k, const char* name) {
    FieldType t{k, name};
    t.assign = &Assign<T>;
    return t;
}
// "reference to Transform", "list of int": joined out of line (Fields.cpp) rather than in every
// unit that reflects, where gcc 12 also takes the inlined copy for a write past the string's
// end (-Warray-bounds).
std::string JoinTypeName(std::string_view kind, std::string_view name);
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().Reflect(std::declval<FieldVisitor&>()))>>
    : std::bool_constant<!std::is_base_of_v<Object, T>> {};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};
}  // namespace detail

// The plain kinds are described once, in Fields.cpp, rather than in every unit that reflects.
#define KILN_PLAIN_FIELD(Type)         \
    template <>                        \
    struct FieldTypeOf<Type> {         \
        static const FieldType& Get(); \
    };
KILN_PLAIN_FIELD(bool)
KILN_PLAIN_FIELD(std::int32_t)
KILN_PLAIN_FIELD(float)
KILN_PLAIN_FIELD(double)
KILN_PLAIN_FIELD(std::string)
KILN_PLAIN_FIELD(Vec2)
KILN_PLAIN_FIELD(Vec3)
KILN_PLAIN_FIELD(Vec4)
KILN_PLAIN_FIELD(Quat)
KILN_PLAIN_FIELD(Color)
#undef KILN_PLAIN_FIELD

template <class E>
struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            // Messages name the enum without its namespaces ("InventoryType").
            const char* name = EnumNames<E>::typeName;
            for (const char* c = name; *c; ++c)
                if (*c == ':') name = c + 1;
            FieldType f = detail::Plain<E>(FieldKind::Enum, name);
            f.enumNames = EnumNames<E>::names;
            f.enumCount = std::size(EnumNames<E>::names);
            f.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
            f.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTypeOf<Ref<T>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            static const std::string name = detail::JoinTypeName("reference to ", detail::RefClassName<T>());
            FieldType f = detail::Plain<Ref<T>>(FieldKind::Ref, name.c_str());
            f.refClassName = detail::RefClassName<T>();
            f.refAccepts = [](const Object* o) {
                return o == nullptr || dynamic_cast<const T*>(o) != nullptr;
            };
            f.refGet = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->Get(); };
            f.refSet = [](void* p, Object* o) { *static_cast<Ref<T>*>(p) = Ref<T>(dynamic_cast<T*>(o)); };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTypeOf<std::vector<T>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            const FieldType& element = FieldTypeOf<T>::Get();
            static const std::string name = detail::JoinTypeName("list of ", element.typeName);
            FieldType f = detail::Plain<std::vector<T>>(FieldKind::List, name.c_str());
            f.element = &element;
            f.size = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
            f.resize = [](void* p, std::size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
            f.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
            return f;
        }();
        return t;
    }
};

template <class T, std::size_t N>
struct FieldTypeOf<std::array<T, N>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            const FieldType& element = FieldTypeOf<T>::Get();
            static const std::string name = "array of " + std::to_string(N) + " " + element.typeName;
            FieldType f = detail::Plain<std::array<T, N>>(FieldKind::Array, name.c_str());
            f.element = &element;
            f.size = [](const void*) { return N; };
            f.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<std::array<T, N>*>(p))[i]; };
            return f;
        }();
        return t;
    }
};

template <class T>
struct FieldTypeOf<T, std::enable_if_t<detail::IsRecord<T>::value>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            FieldType f = detail::Plain<T>(FieldKind::Record, "record");
            f.reflect = [](void* p, FieldVisitor& v) { static_cast<T*>(p)->Reflect(v); };
            return f;
        }();
        return t;
    }
};

template <class... A>
struct FieldTypeOf<Event<A...>> {
    static const FieldType& Get() {
        static const FieldType t = [] {
            FieldType f = detail::Plain<Event<A...>>(FieldKind::Event, "event");
            f.event = [](void* p) -> WiredEventBase* { return static_cast<Event<A...>*>(p); };
            f.eventArgs = typeid(std::tuple<std::decay_t<A>...>);
            static const std::string args = detail::ParameterText<A...>();
            f.eventArgsText = args.c_str();
            f.clearWired = [](void* p) { static_cast<Event<A...>*>(p)->Wired().clear(); };
            f.wire = [](void* p, const WiredBinding& b) { WireResponse(*static_cast<Event<A...>*>(p), b); };
            return f;
        }();
        return t;
    }
};

template <class T>
void FieldVisitor::Field(std::string_view name, T& value) {
    Visit(name, &value, FieldTypeOf<T>::Get());
}

}  // namespace kiln
