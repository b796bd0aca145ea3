#pragma once
/// A World, a registry with the test classes, a store over a content folder, and a log
/// capture. `Write` puts files into a fresh folder of this test's own.

#include "TestClasses.h"

#include "kiln/content/ContentStore.h"
#include "kiln/core/Log.h"
#include "kiln/core/World.h"
#include "tests/support/ExpectNear.h"

#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace contenttest {

using kiln::ExpectNear;

/// The fixture content tree under tests/kiln/content/data/good.
inline std::filesystem::path GoodContent() {
    return std::filesystem::path(KILN_CONTENT_TEST_DATA) / "good";
}

/// The same rotation up to `tolerance` (q and -q are the same rotation).
inline bool SameRotation(Quat a, Quat b, float tolerance) {
    return std::abs(glm::dot(a, b)) > 1 - tolerance;
}

class ContentTest : public ::testing::Test {
protected:
    ContentTest() { RegisterTestClasses(registry); }

    ~ContentTest() override {
        store.reset();
        std::error_code ec;
        if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
    }

    /// A store over `dir` (the fixture tree by default); replaces an earlier one.
    ContentStore& Open(std::filesystem::path dir = GoodContent()) {
        store.reset();
        store = std::make_unique<ContentStore>(world, registry, std::move(dir));
        return *store;
    }

    /// Writes `text` to `path` below this test's scratch folder and returns the folder.
    std::filesystem::path Write(const std::string& path, const std::string& text) {
        if (scratch.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            for (char& c : name)
                if (c == '/') c = '_';
            scratch = std::filesystem::temp_directory_path() /
                      ("kiln-content-" + std::to_string(::getpid()) + "-" + name);
            std::filesystem::remove_all(scratch);
        }
        std::filesystem::create_directories((scratch / path).parent_path());
        std::ofstream(scratch / path) << text;
        return scratch;
    }

    std::vector<std::string>& Hooks() { return world.Service<HookLog>().lines; }

    kiln::LogCapture log;
    kiln::World world;
    kiln::ClassRegistry registry;
    std::unique_ptr<ContentStore> store;
    std::filesystem::path scratch;
};

}  // namespace contenttest
