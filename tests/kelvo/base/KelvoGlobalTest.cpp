/*
 * Checks how the global asset is found. The first one loaded becomes the instance; once it is
 * gone, the next read searches the remaining ones and keeps its choice.
 */
#include <gtest/gtest.h>

#include "kelvo/base/core/KelvoGlobal.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"

namespace Kelvo::Base {
namespace {

// The name is set before OnLoaded. The caller must hold the returned pointer, since dropping it is
// how a test unloads an asset.
std::shared_ptr<KelvoGlobal> Loaded(const std::string& name) {
    auto g = std::make_shared<KelvoGlobal>();
    g->SetName(name);
    g->OnLoaded();
    return g;
}

TEST(KelvoGlobalTest, TheFirstLoadedAssetIsTheInstance) {
    kiln::LogCapture log;
    kiln::World world(1);
    EXPECT_EQ(KelvoGlobal::Instance(), nullptr);
    EXPECT_EQ(KelvoGlobal::Instance(), nullptr);
    // Every failed read logs, not just the first.
    EXPECT_EQ(log.Count(kiln::LogLevel::Error, "Can't find any instance of singleton"), 2);

    auto first = Loaded("Global");
    auto second = Loaded("Global 2");
    EXPECT_EQ(KelvoGlobal::Instance(), first.get());
    // Still the two earlier errors: a second asset is no problem while one is registered.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(KelvoGlobalTest, SeveralLoadedWithNoneRegisteredAreListedAndTheFirstWins) {
    kiln::LogCapture log;
    kiln::World world(1);
    auto a = Loaded("A");
    auto b = Loaded("B");
    auto c = Loaded("C");
    a.reset();  // the registered asset is gone: the next read searches
    EXPECT_EQ(KelvoGlobal::Instance(), b.get());
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "There are more than one instances of singleton: ");
    EXPECT_EQ(log.Lines()[1].text, "Instance 1  name: B");
    EXPECT_EQ(log.Lines()[2].text, "Instance 2  name: C");
    // Reading again adds no lines, so the search isn't repeated.
    EXPECT_EQ(KelvoGlobal::Instance(), b.get());
    EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
}  // namespace Kelvo::Base
