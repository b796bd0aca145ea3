#pragma once
/// Handlers that authors may wire to events in content files.
///
/// A class registers its public handler methods by name with the `ClassRegistry`
/// (`registry.RegisterHandler("Door", "Open", &Door::Open)`). A handler may take:
/// - no parameters: it ignores whatever the event passes;
/// - the event's own parameters (same types, in order): it is called with them;
/// - one authored argument (bool, int, float, std::string, or a `Ref<T>` / `T*` to an object,
///   component or asset) given in the content file next to the method name.
/// `WiredHandler` is the type-erased description of one such method; `WiredBinding` is what
/// the loader hands an event to add one response.

#include "kiln/core/Event.h"
#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace kiln {

class SceneObject;
class Component;

/// What authored argument a handler can take.
enum class WiredArgumentKind { None, Bool, Int, Float, String, Ref };

/// How a wired response calls its handler.
enum class WiredCall {
    Plain,  ///< no parameters
    Authored,  ///< one argument written in the content file
    EventArguments,  ///< the event's own arguments
};

/// One registered handler method of a class.
struct WiredHandler {
    std::string className;  ///< the class it was registered for
    std::string method;
    std::string parameterText;  ///< "(int, float)", for error messages
    std::size_t parameterCount = 0;
    /// `std::tuple` of the decayed parameter types, compared with an event's `eventArgs`.
    std::type_index parameters = typeid(std::tuple<>);

    /// Set when the handler takes exactly one parameter of a kind an author can write.
    WiredArgumentKind argumentKind = WiredArgumentKind::None;
    bool (*argumentAccepts)(const Object*) = nullptr;  ///< for a reference argument
    const char* argumentClassName = nullptr;  ///< for a reference argument

    std::function<void(Object&)> callPlain;  ///< set with no parameters
    std::function<void(Object&, const WiredArgument&)> callAuthored;  ///< set with an authored kind
    std::function<void(Object&, const void* arguments)> callWithEvent;  ///< a tuple of const refs
};

/// One wired response as the loader has resolved it.
struct WiredBinding {
    Object* target = nullptr;  ///< the object or component the handler runs on
    std::string method;
    WiredArgument argument;
    const WiredHandler* handler = nullptr;
    WiredCall call = WiredCall::Plain;
};

/// Appends the response `b` to `event`. The handler's callable is copied into the response, so
/// the response works on after the registry is gone.
template <class... A>
void WireResponse(Event<A...>& event, const WiredBinding& b) {
    WiredResponse<A...> r;
    r.target = Ref<Object>(b.target);
    r.method = b.method;
    r.argument = b.argument;
    switch (b.call) {
        case WiredCall::Plain:
            r.invoke = [f = b.handler->callPlain](Object& t, const WiredArgument&, A...) { f(t); };
            break;
        case WiredCall::Authored:
            r.invoke = [f = b.handler->callAuthored](Object& t, const WiredArgument& a, A...) { f(t, a); };
            break;
        case WiredCall::EventArguments:
            r.invoke = [f = b.handler->callWithEvent](Object& t, const WiredArgument&, A... args) {
                const std::tuple<const std::decay_t<A>&...> packed(args...);
                f(t, &packed);
            };
            break;
    }
    event.Wired().push_back(std::move(r));
}

namespace detail {

/// The content name of class T, for messages ("reference to Brick").
template <class T>
const char* RefClassName() {
    if constexpr (requires { T::StaticClassName; })
        return T::StaticClassName.data();  // from a string literal, so terminated
    else if constexpr (std::is_same_v<T, SceneObject>)
        return "SceneObject";
    else if constexpr (std::is_same_v<T, Component>)
        return "Component";
    else if constexpr (std::is_same_v<T, Asset>)
        return "Asset";
    else
        return "Object";
}
template <class T>
struct RefTarget {};
template <class T>
struct RefTarget<Ref<T>> {
    using type = T;
};

template <class P>
constexpr const char* ParameterName() {
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return "bool";
    else if constexpr (std::is_same_v<D, int>)
        return "int";
    else if constexpr (std::is_same_v<D, float>)
        return "float";
    else if constexpr (std::is_same_v<D, double>)
        return "double";
    else if constexpr (std::is_same_v<D, std::string>)
        return "string";
    else if constexpr (requires { typename RefTarget<D>::type; })
        return "reference";
    else if constexpr (std::is_pointer_v<D>)
        return "pointer";
    else
        return "value";
}

/// "(int, float)" from the names of `count` parameters.
std::string JoinParameterNames(const char* const* names, std::size_t count);

template <class... P>
std::string ParameterText() {
    // One name table per signature; the joining is the same for all and lives in the .cpp.
    static constexpr const char* names[] = {ParameterName<P>()..., nullptr};
    return JoinParameterNames(names, sizeof...(P));
}

/// The kind of authored argument that a parameter of type P can take.
template <class P>
constexpr WiredArgumentKind AuthoredKind() {
    using D = std::decay_t<P>;
    if constexpr (std::is_same_v<D, bool>)
        return WiredArgumentKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return WiredArgumentKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return WiredArgumentKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return WiredArgumentKind::String;
    else if constexpr (requires { typename RefTarget<D>::type; })
        return WiredArgumentKind::Ref;
    else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>)
        return WiredArgumentKind::Ref;
    else
        return WiredArgumentKind::None;
}

/// The class a reference parameter names.
template <class P>
auto* ReferencedClass() {
    using D = std::decay_t<P>;
    if constexpr (requires { typename RefTarget<D>::type; })
        return static_cast<typename RefTarget<D>::type*>(nullptr);
    else
        return static_cast<std::remove_cv_t<std::remove_pointer_t<D>>*>(nullptr);
}

/// Converts an authored argument to parameter type P and calls `f` with it; does nothing when
/// the argument holds another kind (the loader never binds such a response).
template <class P, class F>
void WithAuthored(const WiredArgument& a, F&& f) {
    using D = std::decay_t<P>;
    constexpr WiredArgumentKind kind = AuthoredKind<P>();
    if constexpr (kind == WiredArgumentKind::Ref) {
        const Ref<Object>* r = std::get_if<Ref<Object>>(&a);
        if (!r) return;
        using Target = std::remove_pointer_t<decltype(ReferencedClass<P>())>;
        Target* t = dynamic_cast<Target*>(r->Get());
        if constexpr (std::is_pointer_v<D>)
            f(t);
        else
            f(D(t));
    } else {
        if (const D* v = std::get_if<D>(&a)) f(*v);
    }
}

template <class M>
struct MethodTraits;
template <class R, class... P>
struct MethodTraits<R(P...)> {
    using Params = std::tuple<P...>;
};
template <class R, class... P>
struct MethodTraits<R(P...) const> : MethodTraits<R(P...)> {};
template <class R, class... P>
struct MethodTraits<R(P...) noexcept> : MethodTraits<R(P...)> {};
template <class R, class... P>
struct MethodTraits<R(P...) const noexcept> : MethodTraits<R(P...)> {};

/// A handler with the parts that do not depend on its class filled in; each registered
/// method adds only its callables and argument kind to it.
WiredHandler NewWiredHandler(std::string className, std::string method, std::string parameterText,
                             std::size_t parameterCount, std::type_index parameters);

template <class T, class M, class... P>
WiredHandler MakeWiredHandler(std::string className, std::string method, M T::*fn, std::tuple<P...>*) {
    static_assert(std::is_base_of_v<Object, T>, "handlers are methods of kiln objects");
    static_assert(((!std::is_lvalue_reference_v<P> || std::is_const_v<std::remove_reference_t<P>>)&&...),
                  "handler parameters are taken by value or const reference");
    WiredHandler h = NewWiredHandler(std::move(className), std::move(method), ParameterText<P...>(),
                                     sizeof...(P), typeid(std::tuple<std::decay_t<P>...>));
    if constexpr (sizeof...(P) == 0) {
        h.callPlain = [fn](Object& o) {
            if (T* t = dynamic_cast<T*>(&o)) (t->*fn)();
        };
    }
    if constexpr (sizeof...(P) == 1) {
        using P0 = std::tuple_element_t<0, std::tuple<P...>>;
        h.argumentKind = AuthoredKind<P0>();
        if constexpr (AuthoredKind<P0>() != WiredArgumentKind::None) {
            if constexpr (AuthoredKind<P0>() == WiredArgumentKind::Ref) {
                using Target = std::remove_pointer_t<decltype(ReferencedClass<P0>())>;
                h.argumentAccepts = [](const Object* o) {
                    return o == nullptr || dynamic_cast<const Target*>(o);
                };
                h.argumentClassName = RefClassName<Target>();
            }
            h.callAuthored = [fn](Object& o, const WiredArgument& a) {
                T* t = dynamic_cast<T*>(&o);
                if (!t) return;
                WithAuthored<P0>(a, [&](auto&& v) { (t->*fn)(v); });
            };
        }
    }
    h.callWithEvent = [fn](Object& o, const void* arguments) {
        T* t = dynamic_cast<T*>(&o);
        if (!t) return;
        const auto& packed = *static_cast<const std::tuple<const std::decay_t<P>&...>*>(arguments);
        std::apply([&](const auto&... a) { (t->*fn)(a...); }, packed);
    };
    return h;
}

}  // namespace detail
}  // namespace kiln
