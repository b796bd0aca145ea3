#pragma once
/// The real game run headless on a copy of the shipped content (in the run's own temporary
/// folder), at level 1 ("levels/BrickYard.json"), so a test may edit content files freely.

#include "tests/support/GameRun.h"

#include <fstream>
#include <iterator>
#include <string>

namespace authoringtest {

class CopiedContentRun : public gametest::GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        copyDir = saveDir / "content";
        std::filesystem::copy(contentDir, copyDir, std::filesystem::copy_options::recursive);
        contentDir = copyDir;
        WriteSavedLevel(1);
        Start();
        ASSERT_TRUE(RunUntilLevelBuilt());
    }

    /// The text of a file of the copy.
    std::string Read(const std::string& file) const {
        std::ifstream in(copyDir / file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path copyDir;  ///< the content folder of this run
};

}  // namespace authoringtest
