#pragma once
/// `Ref<T>`: a weak reference to an object, component or asset.
///
/// It reads as none once its target has been destroyed (removed at the end of the frame it
/// was destroyed in). Every field that names another object holds a Ref; raw pointers taken
/// from it are for the duration of one call.

#include "kiln/core/Assert.h"
#include "kiln/core/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace kiln {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : raw(p.get()), life(p) {}
    /// From a live object; it must be owned by a shared_ptr (every kiln object is).
    Ref(T* p) {
        if (p) {
            raw = p;
            life = static_cast<const Object*>(p)->weak_from_this();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : raw(other.Get()), life(other.Life()) {}

    /// The target, or nullptr once it is gone.
    T* Get() const { return life.expired() ? nullptr : raw; }
    /// The target, which must be there (`KILN_ASSERT`): test a ref that may be none first.
    T* operator->() const {
        T* target = Get();
        KILN_ASSERT(target != nullptr,
                    "a Ref that is none (never set, or its target is gone) was dereferenced");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }

    /// Same target (two none refs are equal, whether never set or expired).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    /// A Ref of a derived class when the target is one, else none.
    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        if (U* u = dynamic_cast<U*>(Get())) r = Ref<U>(u);
        return r;
    }

    const std::weak_ptr<const Object>& Life() const { return life; }

private:
    T* raw = nullptr;
    std::weak_ptr<const Object> life;
};

}  // namespace kiln
