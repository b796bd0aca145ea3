#pragma once
/// Base of everything a `Ref` can name: scene objects, components and data assets.
///
/// Objects are always owned through std::shared_ptr (scenes own their objects, objects own
/// their components, the asset store owns assets), so a `Ref` can tell when one is gone.

#include <memory>
#include <string>
#include <string_view>

namespace kiln {

class FieldVisitor;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&);  ///< copies nothing but the class: each object has its own id
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    /// Unique for the life of the process; increases in the order objects were made.
    std::uint64_t InstanceId() const { return instanceId; }

    /// The class name authors write in content files ("Producer"), set by `KILN_OBJECT`.
    virtual std::string_view ClassName() const { return "Object"; }

    /// A new, default-made object of the same concrete class (nullptr for abstract classes);
    /// template copies make their objects with it, then copy the reflected fields.
    virtual std::shared_ptr<Object> NewOfSameClass() const { return nullptr; }

    /// What is wrong with the authored field values ("field 'size' is (1, 0, 1): ..."), or empty
    /// when they are sound. The content loader reports it as an error of the object's entry,
    /// so `--validate` catches values no type check can.
    virtual std::string FieldProblem() const { return {}; }

    /// Declares the fields that content files set and template copies carry over.
    /// A class that adds fields calls its base's `Reflect` first.
    virtual void Reflect(FieldVisitor&) {}

private:
    std::uint64_t instanceId;
};

/// A data object kept in the content store rather than placed in a scene (brick catalogue,
/// level list, value assets). Assets live for the whole run.
class Asset : public Object {
public:
    std::string_view ClassName() const override { return "Asset"; }
    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    /// Called once when the asset has been loaded and its fields set.
    virtual void OnLoaded() {}

private:
    std::string name;
};

}  // namespace kiln

/// Declares an abstract class's content name and its base: `KILN_ABSTRACT(Machine, Component)`.
/// `Super` names the base so `Reflect` overrides can call `Super::Reflect(v)`.
#define KILN_ABSTRACT(Class, Base)                              \
public:                                                         \
    using Super = Base;                                         \
    static constexpr std::string_view StaticClassName = #Class; \
    std::string_view ClassName() const override {               \
        return StaticClassName;                                 \
    }                                                           \
                                                                \
private:

/// The same for a concrete class, which content files and template copies can make:
/// `KILN_OBJECT(Producer, Machine)`.
#define KILN_OBJECT(Class, Base)                                      \
    KILN_ABSTRACT(Class, Base)                                        \
public:                                                               \
    std::shared_ptr<::kiln::Object> NewOfSameClass() const override { \
        return std::make_shared<Class>();                             \
    }                                                                 \
                                                                      \
private:
