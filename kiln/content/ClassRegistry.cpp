/*
 * Keeps what content may name: classes by their names, each with a kind, a base, a factory and the
 * handlers that content can wire up. Registration can come in any order, because each registering
 * call creates the entry if it is missing and fills in only its own part. Lookups then walk from a
 * class to its base by name.
 */
#include "kiln/content/ClassRegistry.h"

#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"

#include <algorithm>

namespace kiln {

ClassRegistry::ClassRegistry() {
    // Every object can be switched on and off from content (a button that hides a panel).
    RegisterHandler("SceneObject", "SetActive", &SceneObject::SetActive);
    RegisterHandler("Component", "SetEnabled", &Component::SetEnabled);
}

void ClassRegistry::Add(std::string_view name, std::type_index type, ClassKind kind,
                        std::shared_ptr<Object> (*make)()) {
    auto it = classes.find(name);
    // An entry without a factory may be a placeholder left by SetBase or AddHandler, so it is
    // filled in here. Once there is a factory the first registration stands, and repeating it for
    // the same type is silently accepted.
    if (it != classes.end() && it->second.make) {
        if (it->second.type != type)
            Log::Error("Class name '{}' is registered for two different classes; the second is ignored",
                       name);
        return;
    }
    ClassInfo& info = classes[std::string(name)];
    info.name = name;
    info.kind = kind;
    info.type = type;
    info.make = make;
}

void ClassRegistry::SetBase(std::string_view name, std::string_view base) {
    ClassInfo& info = classes[std::string(name)];
    info.name = name;
    info.base = base;
    // The base gets an entry even if it has not been added yet, so that walks up the chain can
    // find it and its handlers.
    ClassInfo& b = classes[std::string(base)];
    b.name = base;
}

void ClassRegistry::AddHandler(WiredHandler handler) {
    ClassInfo& info = classes[handler.className];
    info.name = handler.className;
    // The name is copied out first, because the handler that holds it is moved in the same call. A
    // second handler with the same class and method replaces the first.
    std::string method = handler.method;
    info.handlers.insert_or_assign(std::move(method), std::move(handler));
}

const ClassRegistry::ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : &it->second;
}

std::shared_ptr<Object> ClassRegistry::Create(std::string_view name) const {
    const ClassInfo* info = Find(name);
    return info && info->make ? info->make() : nullptr;
}

bool ClassRegistry::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

ClassKind ClassRegistry::Kind(std::string_view name) const {
    const ClassInfo* info = Find(name);
    return info ? info->kind : ClassKind::Base;
}

std::string_view ClassRegistry::BaseOf(std::string_view name) const {
    const ClassInfo* info = Find(name);
    return info ? std::string_view(info->base) : std::string_view();
}

bool ClassRegistry::IsA(std::string_view name, std::string_view base) const {
    // The chain is short and acyclic by construction (bases come from C++ inheritance).
    for (const ClassInfo* info = Find(name); info; info = info->base.empty() ? nullptr : Find(info->base))
        if (info->name == base) return true;
    // A name with no entry still counts as itself.
    return name == base;
}

const WiredHandler* ClassRegistry::FindHandler(std::string_view className, std::string_view method) const {
    // The nearest class wins: a handler on a derived class hides one of the same name on its base.
    for (const ClassInfo* info = Find(className); info;
         info = info->base.empty() ? nullptr : Find(info->base)) {
        auto it = info->handlers.find(method);
        if (it != info->handlers.end()) return &it->second;
    }
    return nullptr;
}

std::vector<std::string> ClassRegistry::HandlerNames(std::string_view className) const {
    std::vector<std::string> out;
    for (const ClassInfo* info = Find(className); info;
         info = info->base.empty() ? nullptr : Find(info->base))
        for (auto& [method, h] : info->handlers) out.push_back(info->name + "." + method);
    return out;
}

std::vector<std::string> ClassRegistry::ClassNames() const {
    std::vector<std::string> out;
    // Entries without a factory are left out, since Create returns null for them.
    for (auto& [name, info] : classes)
        if (info.make) out.push_back(name);
    return out;
}

}  // namespace kiln
