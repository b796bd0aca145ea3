// Animator parameters: names and ids reach the same value, declared parameters and their
// defaults, type and name mistakes, and triggers taken late in the frame.

#include "kiln/anim/Animator.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

#include <gtest/gtest.h>

namespace kiln {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    World world{1};
    // Adds the animator while its object is inactive, so that the declared parameters are in place
    // before activation.
    Animator& Make(std::vector<AnimatorParameter> declared = {}) {
        SceneObject& o = world.CreateObject("Animated");
        o.SetActive(false);
        Animator& a = o.AddComponent<Animator>();
        a.parameters = std::move(declared);
        o.SetActive(true);
        return a;
    }
};

TEST_F(AnimatorTest, NamesAndIdsReachTheSameParameter) {
    Animator& a = Make();
    // The id depends on the characters alone, including their case, and not on which string object
    // holds them.
    const int runSpeed = Animator::StringToHash("RunSpeed");
    EXPECT_EQ(runSpeed, Animator::StringToHash(std::string("Run") + "Speed"));
    EXPECT_NE(runSpeed, Animator::StringToHash("runSpeed"));
    // Nothing is declared here, so setting a value is enough to create the parameter; reading an
    // unknown one gives 0 or false.
    a.SetFloat(runSpeed, 2.5f);
    EXPECT_EQ(a.GetFloat("RunSpeed"), 2.5f);
    a.SetBool("Carry", true);
    EXPECT_TRUE(a.GetBool(Animator::StringToHash("Carry")));
    EXPECT_EQ(a.GetFloat("Unknown"), 0.0f);
    EXPECT_FALSE(a.GetBool("Unknown"));
}

TEST_F(AnimatorTest, DeclaredParametersStartAtTheirDefaultsAndRefuseOthers) {
    LogCapture log;
    Animator& a = Make({{"AnimTime", AnimatorParameterType::Float, 0.25f, false},
                        {"Open", AnimatorParameterType::Bool, 0, true},
                        {"Chop", AnimatorParameterType::Trigger, 0, false}});
    EXPECT_EQ(a.GetFloat("AnimTime"), 0.25f);
    EXPECT_TRUE(a.GetBool("Open"));

    a.SetFloat("Chop", 1);  // a trigger, not a float
    a.SetTrigger("Flat");  // not declared
    a.SetTrigger("Flat");  // warned once per name
    a.SetBool(Animator::StringToHash("Nope"), true);
    EXPECT_EQ(log.Count(LogLevel::Warning, "parameter 'Chop' is a Trigger, not a Float"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "parameter 'Flat' does not exist"), 1);
    // One warning for Flat in spite of its two calls and one for the id of Nope; the mistake with
    // Chop is worded differently and is not counted.
    EXPECT_EQ(log.Count(LogLevel::Warning, "does not exist"), 2);
    // The refused SetFloat must not fire the trigger either.
    EXPECT_EQ(a.TriggerCount("Chop"), 0);
    EXPECT_EQ(a.TriggerCount("Flat"), 0);
}

TEST_F(AnimatorTest, TriggersStayPendingUntilTheLateUpdateOfTheFrame) {
    Animator& a = Make();
    world.RunFrame(1.0f / 60);
    a.SetTrigger("Chop");
    a.SetTrigger("Chop");
    EXPECT_TRUE(a.IsTriggerPending("Chop"));
    // Pending is a single flag, while the count grows with each call.
    EXPECT_EQ(a.TriggerCount("Chop"), 2);
    world.RunFrame(1.0f / 60);
    EXPECT_FALSE(a.IsTriggerPending("Chop"));
    // The frame clears the pending flag but keeps the count, which is a running total.
    EXPECT_EQ(a.TriggerCount("Chop"), 2);

    a.SetTrigger("Flat");
    a.ResetTrigger("Flat");
    EXPECT_FALSE(a.IsTriggerPending("Flat"));
    // ResetTrigger withdraws the pending trigger, yet the call that set it stays counted.
    EXPECT_EQ(a.TriggerCount("Flat"), 1);
}

}  // namespace
}  // namespace kiln
