/*
 * Stores animator parameters in a map keyed by the hash of their name. The first access copies the
 * authored list into the map; after that, getters go through Find and most setters through
 * Writable. Reading an unknown id or the wrong type gives zero or false, while a refused write
 * logs a warning. A trigger stays pending until LateUpdate or a reset, but its count lives on.
 */
#include "kiln/anim/Animator.h"

#include "kiln/content/Fields.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"

namespace kiln {

namespace {

/// The type's content name, as `KILN_ENUM` declares it.
std::string_view TypeName(AnimatorParameterType type) {
    // The enum value is the index, so the names must stand in the order of the enumerators.
    return EnumNames<AnimatorParameterType>::names[static_cast<std::size_t>(type)];
}

}  // namespace

void Animator::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("parameters", parameters);
}

// This is 32-bit FNV-1a. The bytes are read as unsigned so that non-ASCII names hash alike on
// every platform. Two names with the same hash would share one value.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Runs once, from const getters too, so entries added to the list after the first access are not
// picked up. Of two entries with the same name the later one wins.
void Animator::Declare() const {
    if (declared) return;
    declared = true;
    for (const AnimatorParameter& p : parameters) {
        Value& v = values[StringToHash(p.name)];
        v.type = p.type;
        v.number = p.defaultFloat;
        v.flag = p.type == AnimatorParameterType::Bool && p.defaultBool;
    }
}

const Animator::Value* Animator::Find(int id) const {
    Declare();
    auto it = values.find(id);
    return it == values.end() ? nullptr : &it->second;
}

void Animator::WarnOnce(int id, std::string_view name, std::string_view problem) {
    // One warning per id, whatever the problem: a second, different problem with the same id stays
    // silent.
    if (!warned.insert(id).second) return;
    std::string who = name.empty() ? "with id " + std::to_string(id) : "'" + std::string(name) + "'";
    Log::Warning("Animator on '{}': parameter {} {}", IsAttached() ? Name() : std::string("(unattached)"),
                 who, problem);
}

Animator::Value* Animator::Writable(int id, AnimatorParameterType type, std::string_view name) {
    Declare();
    auto it = values.find(id);
    if (it == values.end()) {
        // Without any authored parameters, the first write creates the parameter and fixes its
        // type; later writes must match it. With an authored list, unknown ids are refused.
        if (!parameters.empty()) {
            WarnOnce(id, name, "does not exist");
            return nullptr;
        }
        Value& v = values[id];
        v.type = type;
        return &v;
    }
    if (it->second.type != type) {
        WarnOnce(id, name, fmt::format("is a {}, not a {}", TypeName(it->second.type), TypeName(type)));
        return nullptr;
    }
    return &it->second;
}

void Animator::SetFloat(int id, float value, std::string_view name) {
    if (Value* v = Writable(id, AnimatorParameterType::Float, name)) v->number = value;
}

void Animator::SetBool(int id, bool value, std::string_view name) {
    if (Value* v = Writable(id, AnimatorParameterType::Bool, name)) v->flag = value;
}

void Animator::SetTrigger(int id, std::string_view name) {
    if (Value* v = Writable(id, AnimatorParameterType::Trigger, name)) {
        v->pending = true;
        // The count rises even if the trigger is already pending, so two sets in one frame count
        // as two.
        ++v->count;
    }
}

// Unlike the setters this gives no warning, and it leaves the count alone.
void Animator::ResetTrigger(int id) {
    Declare();
    auto it = values.find(id);
    if (it != values.end() && it->second.type == AnimatorParameterType::Trigger) it->second.pending = false;
}

float Animator::GetFloat(int id) const {
    const Value* v = Find(id);
    return v && v->type == AnimatorParameterType::Float ? v->number : 0.0f;
}

bool Animator::GetBool(int id) const {
    const Value* v = Find(id);
    return v && v->type == AnimatorParameterType::Bool && v->flag;
}

bool Animator::IsTriggerPending(int id) const {
    const Value* v = Find(id);
    return v && v->type == AnimatorParameterType::Trigger && v->pending;
}

int Animator::TriggerCount(int id) const {
    const Value* v = Find(id);
    return v && v->type == AnimatorParameterType::Trigger ? v->count : 0;
}

// Readers of a pending trigger must look before this runs; TriggerCount still shows it afterwards.
void Animator::LateUpdate() {
    for (auto& [id, v] : values) v.pending = false;
}

}  // namespace kiln
