// Ref<T>: a weak reference that reads as none once its target is gone.

#include "CoreFixture.h"

namespace kiln::test {
namespace {

class Catalogue : public Asset {
    KILN_OBJECT(Catalogue, Asset)
};

class Special : public Recorder {
    KILN_OBJECT(Special, Recorder)
public:
    using Recorder::Recorder;
};

TEST_F(CoreTest, RefToAnAssetLastsAsLongAsTheAsset) {
    auto asset = std::make_shared<Catalogue>();
    Ref<Catalogue> ref(asset);
    Ref<Asset> base = ref;
    // The pointer is widened to Object* first, yet the comparison below still holds: equality goes
    // by the target object, whatever static type each ref was built with.
    Ref<Object> viaRaw(static_cast<Object*>(asset.get()));
    EXPECT_EQ(ref.Get(), asset.get());
    EXPECT_TRUE(base == ref);
    EXPECT_TRUE(viaRaw == ref);
    asset.reset();
    EXPECT_TRUE(ref.IsNone());
    EXPECT_TRUE(base.IsNone());
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(ref == Ref<Catalogue>()) << "an expired ref equals a never-set one";
}

TEST_F(CoreTest, RefCastsOnlyToWhatTheTargetIs) {
    Special& special = world.CreateObject("s").AddComponent<Special>(&log);
    Recorder& plain = Make("p");
    Ref<Component> toSpecial(&special), toPlain(&plain);
    EXPECT_EQ(toSpecial.As<Special>().Get(), &special);
    // As goes by the target's real class: a Special also answers as its base Recorder, while a
    // plain Recorder asked for as Special gives none.
    EXPECT_EQ(toSpecial.As<Recorder>().Get(), &special);
    EXPECT_TRUE(toPlain.As<Special>().IsNone());
    EXPECT_FALSE(toSpecial == toPlain);
    EXPECT_TRUE(toPlain == &plain);

    Ref<Special> cast = toSpecial.As<Special>();
    world.Destroy(special.Owner());
    // Destroyed objects are removed at the end of a frame, so one has to run before the refs are
    // expected to read none.
    RunFrames(1);
    EXPECT_TRUE(cast.IsNone());
    EXPECT_TRUE(toSpecial.As<Special>().IsNone());
    EXPECT_FALSE(toPlain.IsNone());
}

}  // namespace
}  // namespace kiln::test
