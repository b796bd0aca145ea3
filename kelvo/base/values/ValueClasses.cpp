/*
 * Ties eight value assets and their listeners to the class registry, so that content can create
 * them and wire their handlers by name. One template registers a value type together with its
 * listener, and RegisterValueClasses runs it once for each pair. The pose struct's field list is
 * also defined here, since its header only forward declares the visitor.
 */
#include "kelvo/base/values/ValueClasses.h"

#include "kelvo/base/values/BoolValueListener.h"
#include "kelvo/base/values/ColorValueListener.h"
#include "kelvo/base/values/FloatValueListener.h"
#include "kelvo/base/values/IntValueListener.h"
#include "kelvo/base/values/PositionAndRotation.h"
#include "kelvo/base/values/PositionAndRotationValueListener.h"
#include "kelvo/base/values/QuaternionValueListener.h"
#include "kelvo/base/values/StringValueListener.h"
#include "kelvo/base/values/Vector3ValueListener.h"
#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"

namespace Kelvo::Base {

void PositionAndRotation::Reflect(kiln::FieldVisitor& v) {
    v.Field("position", position);
    v.Field("rotation", rotation);
}

namespace {

// Value has to offer StaticClassName and SetValue, and Listener StaticClassName and
// OnValueChanged, or the pair does not compile. The handler strings are what content refers to: a
// C++ method can be renamed freely, the strings cannot.
template <class Value, class Listener>
void Register(kiln::ClassRegistry& registry) {
    registry.Register<Value>();
    registry.RegisterHandler(Value::StaticClassName, "SetValue", &Value::SetValue);
    registry.Register<Listener>();
    registry.RegisterHandler(Listener::StaticClassName, "OnValueChanged", &Listener::OnValueChanged);
}

}  // namespace

void RegisterValueClasses(kiln::ClassRegistry& registry) {
    Register<BoolValue, BoolValueListener>(registry);
    Register<ColorValue, ColorValueListener>(registry);
    Register<FloatValue, FloatValueListener>(registry);
    Register<IntValue, IntValueListener>(registry);
    Register<StringValue, StringValueListener>(registry);
    Register<Vector3Value, Vector3ValueListener>(registry);
    Register<QuaternionValue, QuaternionValueListener>(registry);
    Register<PositionAndRotationValue, PositionAndRotationValueListener>(registry);
}

}  // namespace Kelvo::Base
