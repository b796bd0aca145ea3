#pragma once
/// `ClassRegistry`: the classes content files may name, and the handlers authors may wire.
///
/// The app (or a test) owns one and fills it at start-up through each module's
/// `void RegisterXxx(ClassRegistry&)` function, before any content loads:
///
///     registry.Register<VibrationCue>();                    // by VibrationCue::StaticClassName
///     registry.RegisterHandler("VibrationCue", "Pulse", &VibrationCue::Pulse);
///
/// Registering a class also records its chain of bases (through `Super`), so a handler
/// registered for a class is found on every class registered below it. "SceneObject.SetActive" and
/// "Component.SetEnabled" are known from the start.

#include "kiln/content/WiredHandler.h"
#include "kiln/core/Component.h"
#include "kiln/core/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace kiln {

/// What a registered class is made for.
enum class ClassKind {
    Component,  ///< a component in a scene or template file
    Asset,  ///< a data asset file
    Base,  ///< a base class known only through a derived one, or for its handlers
};

class ClassRegistry {
public:
    ClassRegistry();
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    /// Makes the concrete component or asset class T known by `T::StaticClassName`.
    /// Registering the same class again does nothing; another class under a taken name is
    /// refused with an error line.
    template <class T>
    void Register() {
        static_assert(std::is_base_of_v<Component, T> || std::is_base_of_v<Asset, T>,
                      "content classes are components or assets");
        static_assert(std::is_same_v<decltype(&T::NewOfSameClass), std::shared_ptr<Object> (T::*)() const>,
                      "a content class declares KILN_OBJECT(Class, Base)");
        Add(T::StaticClassName, std::type_index(typeid(T)),
            std::is_base_of_v<Component, T> ? ClassKind::Component : ClassKind::Asset,
            []() -> std::shared_ptr<Object> { return std::make_shared<T>(); });
        RegisterBases<T>();
    }

    /// Makes `fn` wirable as `className.method`. `className` names the class that authors see
    /// the method on (usually T's own name; base-class handlers are found on derived classes).
    /// Registering the same name again replaces the handler.
    template <class T, class M>
    void RegisterHandler(std::string_view className, std::string_view method, M T::*fn) {
        static_assert(std::is_function_v<M>, "handlers are member functions");
        using Params = typename detail::MethodTraits<M>::Params;
        AddHandler(detail::MakeWiredHandler(std::string(className), std::string(method), fn,
                                            static_cast<Params*>(nullptr)));
    }

    /// A new default-made object of class `name`, or nullptr when no such class can be made.
    std::shared_ptr<Object> Create(std::string_view name) const;

    /// Whether `name` was registered, and what for (Base for names known only as bases).
    bool Has(std::string_view name) const;
    ClassKind Kind(std::string_view name) const;
    /// The registered base of `name` ("" for none).
    std::string_view BaseOf(std::string_view name) const;
    /// `name` is `base` or derives from it through registered bases.
    bool IsA(std::string_view name, std::string_view base) const;

    /// The handler `method` on class `className` or the nearest of its bases; nullptr if none.
    const WiredHandler* FindHandler(std::string_view className, std::string_view method) const;
    /// "Class.Method" of every handler reachable from `className`, for error messages.
    std::vector<std::string> HandlerNames(std::string_view className) const;
    /// Every class that can be made, sorted.
    std::vector<std::string> ClassNames() const;

private:
    struct ClassInfo {
        std::string name;
        std::string base;
        ClassKind kind = ClassKind::Base;
        std::type_index type = typeid(void);
        std::shared_ptr<Object> (*make)() = nullptr;
        std::map<std::string, WiredHandler, std::less<>> handlers;
    };

    template <class T>
    void RegisterBases() {
        using S = typename T::Super;
        if constexpr (requires { S::StaticClassName; }) {
            if constexpr (!std::is_same_v<S, T> && S::StaticClassName != T::StaticClassName) {
                SetBase(T::StaticClassName, S::StaticClassName);
                if constexpr (requires { typename S::Super; }) RegisterBases<S>();
            }
        } else if constexpr (std::is_same_v<S, Component>) {
            SetBase(T::StaticClassName, "Component");
        } else if constexpr (std::is_same_v<S, Asset>) {
            SetBase(T::StaticClassName, "Asset");
        }
    }

    // The per-class templates above only gather names and pointers; these do the work.
    void Add(std::string_view name, std::type_index type, ClassKind kind, std::shared_ptr<Object> (*make)());
    void SetBase(std::string_view name, std::string_view base);
    void AddHandler(WiredHandler handler);
    const ClassInfo* Find(std::string_view name) const;

    std::map<std::string, ClassInfo, std::less<>> classes;
};

}  // namespace kiln
