#pragma once
/// `Delegate<void(Args...)>`: a callback that can be found again to remove it.
///
/// A delegate built from a target and a member function compares equal to any other built
/// from the same target and function, so a handler made anew from the same object and method
/// removes the earlier one. When the target is a kiln object, the delegate holds it weakly:
/// once the target is gone, calling does nothing and `IsAlive` is false.

#include "kiln/core/Object.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

namespace kiln {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
public:
    Delegate() = default;

    /// A member function of `target`.
    template <class T>
    static Delegate Bind(T* target, void (T::*method)(Args...)) {
        Delegate d;
        d.target = target;
        static_assert(sizeof(method) <= sizeof(d.key), "member pointer too large");
        std::memcpy(d.key, &method, sizeof(method));
        d.keySize = sizeof(method);
        d.call = [target, method](Args... args) { (target->*method)(args...); };
        if constexpr (std::is_base_of_v<Object, T>) {
            d.life = static_cast<const Object*>(target)->weak_from_this();
            d.weak = !d.life.expired();
        }
        return d;
    }

    /// A free function: equal to any delegate of the same function.
    static Delegate Function(void (*fn)(Args...)) {
        Delegate d;
        static_assert(sizeof(fn) <= sizeof(d.key));
        std::memcpy(d.key, &fn, sizeof(fn));
        d.keySize = sizeof(fn);
        d.call = fn;
        return d;
    }

    /// Any callable. `owner` (may be null) and `id` together identify it for removal:
    /// two lambdas are the same handler only when they were given the same owner and id.
    template <class F>
    static Delegate Lambda(const void* owner, std::uintptr_t id, F&& f) {
        Delegate d;
        d.target = owner;
        std::memcpy(d.key, &id, sizeof(id));
        d.keySize = sizeof(id);
        d.call = std::forward<F>(f);
        return d;
    }

    /// A lambda tied to a kiln object: skipped once the object is gone.
    template <class F>
    static Delegate Lambda(const Object* owner, std::uintptr_t id, F&& f) {
        Delegate d = Lambda(static_cast<const void*>(owner), id, std::forward<F>(f));
        if (owner) {
            d.life = owner->weak_from_this();
            d.weak = !d.life.expired();
        }
        return d;
    }

    void operator()(Args... args) const {
        if (call && IsAlive()) call(args...);
    }

    explicit operator bool() const { return static_cast<bool>(call); }
    bool IsAlive() const { return !weak || !life.expired(); }
    const void* Target() const { return target; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target == b.target && a.keySize == b.keySize && std::memcmp(a.key, b.key, a.keySize) == 0;
    }

private:
    const void* target = nullptr;
    unsigned char key[2 * sizeof(void*)] = {};
    std::size_t keySize = 0;
    std::function<void(Args...)> call;
    std::weak_ptr<const Object> life;
    bool weak = false;
};

}  // namespace kiln
