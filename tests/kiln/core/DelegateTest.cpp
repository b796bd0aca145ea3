// Delegates: equal when they call the same function on the same target, and harmless once
// their kiln target is gone.

#include "CoreFixture.h"
#include "kiln/core/Delegate.h"

namespace kiln::test {
namespace {

using IntDelegate = Delegate<void(int)>;

class Target : public Component {
    KILN_OBJECT(Target, Component)
public:
    std::vector<int> got;
    // Each method leaves its own mark for the same value, so the list shows which one ran: for 2,
    // Hit adds 2, Miss adds -2 and Turn adds 20.
    void Hit(int v) { got.push_back(v); }
    void Miss(int v) { got.push_back(-v); }
    // C++ leaves the result of comparing pointers to virtual member functions unspecified, so
    // equality for a virtual method can't be taken for granted from the plain ones.
    virtual void Turn(int v) { got.push_back(v * 10); }
};

/// Not a kiln object: held by raw pointer.
struct Counter {
    int total = 0;
    void Add(int v) { total += v; }
};

int freeCalls = 0;
void FreeA(int) {
    ++freeCalls;
}
// The body differs from FreeA's, so a linker that folds identical functions can't give both the
// same address.
void FreeB(int) {}

// Both sides are factories rather than finished delegates. Each call builds a new one, so equality
// has to come from the target and function and not from sharing one object.
struct EqualityCase {
    const char* name;
    std::function<IntDelegate()> left, right;
    bool equal;
};

class DelegateEquality : public CoreTest, public ::testing::WithParamInterface<EqualityCase> {};

// The targets live for the whole test program, so the table can name them.
Target& TargetA() {
    // The target is made on first use and belongs to no world. That is enough here, because the
    // table's delegates are compared but not called.
    static auto t = std::make_shared<Target>();
    return *t;
}
Target& TargetB() {
    static auto t = std::make_shared<Target>();
    return *t;
}
Counter& SharedCounter() {
    static Counter c;
    return c;
}

TEST_P(DelegateEquality, ComparesByTargetAndFunction) {
    const EqualityCase& c = GetParam();
    // Comparing in both directions catches an equality that depends on which side comes first.
    EXPECT_EQ(c.left() == c.right(), c.equal);
    EXPECT_EQ(c.right() == c.left(), c.equal);
}

// Lambdas are compared by owner and id alone. The two with owner TargetA and id 7 are equal
// although they are different closures, and changing either the owner or the id makes them differ.
INSTANTIATE_TEST_SUITE_P(
    Pairs, DelegateEquality,
    ::testing::Values(
        EqualityCase{"SameObjectAndMethodRebuilt", [] { return IntDelegate::Bind(&TargetA(), &Target::Hit); },
                     [] { return IntDelegate::Bind(&TargetA(), &Target::Hit); }, true},
        EqualityCase{"SameVirtualMethodRebuilt", [] { return IntDelegate::Bind(&TargetA(), &Target::Turn); },
                     [] { return IntDelegate::Bind(&TargetA(), &Target::Turn); }, true},
        EqualityCase{"OtherObject", [] { return IntDelegate::Bind(&TargetA(), &Target::Hit); },
                     [] { return IntDelegate::Bind(&TargetB(), &Target::Hit); }, false},
        EqualityCase{"OtherMethod", [] { return IntDelegate::Bind(&TargetA(), &Target::Hit); },
                     [] { return IntDelegate::Bind(&TargetA(), &Target::Miss); }, false},
        EqualityCase{"PlainObject", [] { return IntDelegate::Bind(&SharedCounter(), &Counter::Add); },
                     [] { return IntDelegate::Bind(&SharedCounter(), &Counter::Add); }, true},
        EqualityCase{"SameFunction", [] { return IntDelegate::Function(&FreeA); },
                     [] { return IntDelegate::Function(&FreeA); }, true},
        EqualityCase{"OtherFunction", [] { return IntDelegate::Function(&FreeA); },
                     [] { return IntDelegate::Function(&FreeB); }, false},
        EqualityCase{"LambdasWithOwnerAndId", [] { return IntDelegate::Lambda(&TargetA(), 7, [](int) {}); },
                     [] { return IntDelegate::Lambda(&TargetA(), 7, [](int v) { (void)v; }); }, true},
        EqualityCase{"LambdasWithOtherId", [] { return IntDelegate::Lambda(&TargetA(), 7, [](int) {}); },
                     [] { return IntDelegate::Lambda(&TargetA(), 8, [](int) {}); }, false},
        EqualityCase{"LambdasWithOtherOwner", [] { return IntDelegate::Lambda(&TargetA(), 7, [](int) {}); },
                     [] { return IntDelegate::Lambda(&TargetB(), 7, [](int) {}); }, false},
        EqualityCase{"MethodAgainstFunction", [] { return IntDelegate::Bind(&TargetA(), &Target::Hit); },
                     [] { return IntDelegate::Function(&FreeA); }, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CoreTest, DelegateCallsItsTargetUntilTheTargetIsRemoved) {
    Target& t = world.CreateObject("t").AddComponent<Target>();
    IntDelegate d = IntDelegate::Bind(&t, &Target::Turn);
    Counter counter;
    IntDelegate plain = IntDelegate::Bind(&counter, &Counter::Add);
    // Turn multiplies by ten, so the 2 arrives as 20.
    d(2);
    plain(5);
    EXPECT_EQ(t.got, (std::vector<int>{20}));
    EXPECT_EQ(counter.total, 5);
    EXPECT_TRUE(d.IsAlive());
    EXPECT_TRUE(plain.IsAlive());

    // This destroys the whole object, and the component goes with it. The reference t dangles once
    // the frame below has run, so from there on only the delegate may be used.
    world.Destroy(t.Owner());
    EXPECT_TRUE(d.IsAlive()) << "a destroyed target exists until the end of the frame";
    RunFrames(1);
    EXPECT_FALSE(d.IsAlive());
    d(3);  // calls nothing (the sanitizer build would see a call into freed memory)
    // The bool conversion tells whether the delegate was ever bound, not whether its target still
    // exists. That is why it stays true where IsAlive is false.
    EXPECT_TRUE(static_cast<bool>(d));

    IntDelegate empty;
    EXPECT_FALSE(static_cast<bool>(empty));
    // Calling a delegate that was never bound is allowed and does nothing.
    empty(1);
    // The counter is global to the test program, so it is reset before it is compared with an
    // exact number.
    freeCalls = 0;
    IntDelegate::Function (&FreeA)(1);
    EXPECT_EQ(freeCalls, 1);
}

}  // namespace
}  // namespace kiln::test
