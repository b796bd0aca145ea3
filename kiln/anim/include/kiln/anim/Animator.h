#pragma once
/// `Animator`: the parameters a game sets on an animated object — floats, booleans and
/// triggers — named by a string or by an id computed once from it (`StringToHash`), the way
/// game classes keep `static const int RunSpeedAF = Animator::StringToHash("RunSpeed")`.
///
/// An author may declare the parameters with their defaults (`parameters`); a declared
/// animator warns once per name when asked for a parameter it does not have, or for one of
/// another type. An animator with no declared parameters takes any name on first use.
/// Values are kept for reading back (tests, views that follow them). A trigger stays pending
/// until the animator's late update of the frame takes it (where a clip would start); every
/// set is counted.

#include "kiln/content/EnumNames.h"
#include "kiln/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kiln {

enum class AnimatorParameterType { Float, Bool, Trigger };

/// One declared parameter and its starting value.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;

    void Reflect(FieldVisitor& v);
};

class Animator : public Component {
    KILN_OBJECT(Animator, Component)
public:
    /// Declared parameters; empty: any name is taken when first used.
    std::vector<AnimatorParameter> parameters;

    void Reflect(FieldVisitor& v) override;

    /// The id of a parameter name; the same name gives the same id in every run (FNV-1a).
    static int StringToHash(std::string_view name);

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    /// 0 for a parameter never set nor declared.
    float GetFloat(int id) const;

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int id) { SetTrigger(id, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    /// Set and not yet taken by the animator's late update.
    bool IsTriggerPending(std::string_view name) const { return IsTriggerPending(StringToHash(name)); }
    bool IsTriggerPending(int id) const;
    /// How often the trigger was set since the animator was made.
    int TriggerCount(std::string_view name) const { return TriggerCount(StringToHash(name)); }
    int TriggerCount(int id) const;

protected:
    /// Takes the pending triggers (after every Update and routine of the frame).
    void LateUpdate() override;

private:
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float number = 0;
        bool flag = false;
        bool pending = false;
        int count = 0;
    };

    void SetFloat(int id, float value, std::string_view name);
    void SetBool(int id, bool value, std::string_view name);
    void SetTrigger(int id, std::string_view name);
    /// The value to write for `id` as `type`, or nullptr (warned) when the declared parameters
    /// have no such parameter of that type.
    Value* Writable(int id, AnimatorParameterType type, std::string_view name);
    const Value* Find(int id) const;
    void Declare() const;
    void WarnOnce(int id, std::string_view name, std::string_view problem);

    mutable std::unordered_map<int, Value> values;
    mutable bool declared = false;
    std::unordered_set<int> warned;
};

}  // namespace kiln

KILN_ENUM(kiln::AnimatorParameterType, "Float", "Bool", "Trigger")
