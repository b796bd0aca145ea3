#pragma once
/// `BaseValueListener<T, TValue>`: forwards every set of a value asset to `onValueChanged`,
/// whose responses the author wires in the scene. Attached while enabled, so a disabled
/// listener hears nothing; enabling does not replay the current value.

#include "kelvo/base/values/BaseValue.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Component.h"
#include "kiln/core/Event.h"
#include "kiln/core/Ref.h"

namespace Kelvo::Base {

template <class T, class TValue>
class BaseValueListener : public kiln::Component {
    KILN_ABSTRACT(BaseValueListener, kiln::Component)
public:
    /// The asset to follow; set by the author. Without one the listener stays silent.
    kiln::Ref<TValue> value;
    /// Raised with each new value.
    kiln::Event<T> onValueChanged;

    void Reflect(kiln::FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("value", value);
        v.Field("onValueChanged", onValueChanged);
    }

    /// The asset's value; read only on a listener that has an asset.
    const T& CurrentValue() const { return value->Value(); }

    void OnValueChanged(T newValue) { onValueChanged.Invoke(newValue); }

protected:
    void OnEnable() override {
        if (TValue* asset = value.Get()) asset->AddListener(Forwarder());
    }
    void OnDisable() override {
        if (TValue* asset = value.Get()) asset->RemoveListener(Forwarder());
    }

private:
    typename BaseValue<T>::Callback Forwarder() {
        return BaseValue<T>::Callback::Bind(this, &BaseValueListener::OnValueChanged);
    }
};

}  // namespace Kelvo::Base
