/*
 * Tests shared value assets that notify listeners on every set, the components that forward those
 * notifications to their own event, and poses read in local or world space. A set travels from the
 * asset to directly attached callbacks, or through an enabled listener component to its event.
 * Small collectors record what arrives, so a test compares the whole sequence and catches missing
 * as well as repeated calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kelvo/base/values/FloatValueListener.h"
#include "kelvo/base/values/IntValueListener.h"
#include "kelvo/base/values/PositionAndRotation.h"
#include "kelvo/base/values/StringValue.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {
namespace {

/// Collects what a value or a listener's event passes on.
template <class T>
struct Heard {
    std::vector<T> values;
    void Hear(T v) { values.push_back(v); }
    // The delegate holds this object's address, so a collector must stay where it is and outlive
    // the last set that can reach it. Two calls on one collector give delegates that compare
    // equal, which is how RemoveListener finds the attached one.
    kiln::Delegate<void(T)> Callback() { return kiln::Delegate<void(T)>::Bind(this, &Heard::Hear); }
};

class ValuesTest : public ::testing::Test {
protected:
    /// A listener on `asset`, added on an inactive object so its asset is set before it is enabled.
    template <class L, class A, class T>
    L& Listen(std::shared_ptr<A> asset, Heard<T>& heard) {
        kiln::SceneObject& o = world.CreateObject("Listener");
        o.SetActive(false);
        L& l = o.AddComponent<L>();
        l.value = kiln::Ref<A>(asset);
        l.onValueChanged.AddListener(heard.Callback());
        o.SetActive(true);
        return l;
    }
    kiln::World world{1};
};

TEST_F(ValuesTest, EverySetNotifiesEvenWithTheSameValue) {
    auto value = std::make_shared<FloatValue>();
    EXPECT_FALSE(value->HasBeenSet());
    // An unset value already reads as zero; only HasBeenSet() tells it from one that was set to
    // zero.
    EXPECT_EQ(value->Value(), 0.0f);
    Heard<float> heard;
    value->AddListener(heard.Callback());
    value->SetValue(2);
    value->SetValue(2);
    EXPECT_EQ(heard.values, (std::vector<float>{2, 2}));
    EXPECT_TRUE(value->HasBeenSet());
    value->RemoveListener(heard.Callback());
    value->RemoveListener(heard.Callback());  // not attached any more: nothing happens
    value->SetValue(3);
    EXPECT_EQ(heard.values.size(), 2u);
}

TEST_F(ValuesTest, SetSilentlyMarksTheValueButTellsNoOne) {
    auto value = std::make_shared<IntValue>();
    Heard<std::int32_t> direct, forwarded;
    value->AddListener(direct.Callback());
    // Covers both routes, a callback on the asset itself and one behind a listener component, as a
    // silent set must reach neither.
    Listen<IntValueListener>(value, forwarded);
    value->SetSilently(5);
    EXPECT_TRUE(value->HasBeenSet());
    EXPECT_EQ(value->Value(), 5);
    EXPECT_TRUE(direct.values.empty());
    EXPECT_TRUE(forwarded.values.empty());
}

TEST_F(ValuesTest, ListenersForwardWhileEnabledAndDoNotReplay) {
    auto value = std::make_shared<FloatValue>();
    // Set before any listener exists. Enabling does not deliver the 1.5 later, but CurrentValue()
    // reads it straight from the asset.
    value->SetValue(1.5f);
    Heard<float> first, second;
    FloatValueListener& a = Listen<FloatValueListener>(value, first);
    FloatValueListener& b = Listen<FloatValueListener>(value, second);
    EXPECT_TRUE(first.values.empty());
    EXPECT_EQ(a.CurrentValue(), 1.5f);

    value->SetValue(4);
    b.SetEnabled(false);
    value->SetValue(5);
    // Repeated switching must leave one subscription. If disabling failed to detach, the next set
    // would reach b several times; instead it hears 6 once, after 4, having missed 5 while
    // disabled.
    for (int i = 0; i < 3; ++i) {
        b.SetEnabled(false);
        b.SetEnabled(true);
    }
    value->SetValue(6);
    EXPECT_EQ(first.values, (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(second.values, (std::vector<float>{4, 6}));
    EXPECT_EQ(value->ListenerCount(), 2u);
}

TEST_F(ValuesTest, AListenerWithoutAnAssetStaysSilent) {
    // This object is active from the start, so the listener is enabled with no asset. The switches
    // below then run the disable and enable steps without one.
    kiln::SceneObject& o = world.CreateObject("Listener");
    FloatValueListener& l = o.AddComponent<FloatValueListener>();
    Heard<float> heard;
    l.onValueChanged.AddListener(heard.Callback());
    auto unrelated = std::make_shared<FloatValue>();
    l.SetEnabled(false);
    l.SetEnabled(true);
    unrelated->SetValue(3);
    EXPECT_TRUE(heard.values.empty());
    EXPECT_EQ(unrelated->ListenerCount(), 0u);
}

TEST_F(ValuesTest, PoseInOwnSpaceIgnoresTheParentAndWorldSpaceFollowsIt) {
    kiln::SceneObject& parent = world.CreateObject("Parent");
    kiln::SceneObject& child = world.CreateObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    PositionAndRotation localBefore(child.GetTransform(), Space::Self);

    parent.GetTransform().SetPosition({0, 0, 10});
    parent.GetTransform().SetRotation(kiln::Euler(0, 90, 0));
    PositionAndRotation localAfter(child.GetTransform(), Space::Self);
    // The child's local (1, 0, 0) turns into (0, 0, −1), and adding the parent's (0, 0, 10) gives
    // z = 10 − 1 = 9. The pose in its own space never sees the parent, so both local readings are
    // equal.
    PositionAndRotation worldAfter(child.GetTransform(), Space::World);

    EXPECT_EQ(localBefore, localAfter);
    EXPECT_NEAR(worldAfter.position.x, 0, 1e-5f);
    EXPECT_NEAR(worldAfter.position.z, 9, 1e-5f);  // +x turned by 90° about y lands on −z
    EXPECT_NEAR(kiln::AngleBetween(worldAfter.rotation, kiln::Euler(0, 90, 0)), 0, 1e-3f);
}

TEST_F(ValuesTest, StringValuesCarryTheirText) {
    auto value = std::make_shared<StringValue>();
    std::vector<std::string> heard;
    // The lambda captures the list by reference, so the value must not be set once the list is
    // gone.
    value->AddListener(kiln::Delegate<void(std::string)>::Lambda(static_cast<const void*>(nullptr), 1,
                                                                 [&](std::string s) { heard.push_back(s); }));
    value->SetValue("bricks");
    EXPECT_EQ(heard, (std::vector<std::string>{"bricks"}));
}

}  // namespace
}  // namespace Kelvo::Base
