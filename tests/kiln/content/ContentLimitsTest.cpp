// Bounded work for any content: template copies that multiply are refused before they are
// made, naming the chain of files; a deep parent chain loads in linear time; names that could
// fool the reader or the log (a NUL, a newline, a link out of the folder) are refused or
// escaped; a folder that can't be listed is an error; every broken file is listed, each with
// all of its own errors, up to a bound.

#include "ContentFixture.h"

#include "kiln/core/SceneObject.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace contenttest {
namespace {

std::string Texts(const std::vector<ContentError>& errors) {
    std::string all;
    for (const ContentError& e : errors) all += e.Text() + "\n";
    return all;
}

/// A template file "t" with one root object whose components are `components`.
std::string ObjectTemplate(const std::string& components) {
    return R"({"template": "t", "objects": [{"id": "root", "components": [)" + components + "]}]}";
}

/// "templates/tK.json": a root named with `pad` characters (so files are a few KiB, as in the
/// reported case) and `copies` copies of the next file, for K < `last`.
std::string Chained(int k, int last, int copies, std::size_t pad = 0) {
    std::string text =
        R"({"template": "t", "objects": [{"id": "r", "name": ")" + std::string(pad, 'x') + "\"}";
    for (int c = 0; k < last && c < copies; ++c)
        text += R"(, {"id": "c)" + std::to_string(c) + R"(", "parent": "r", "template": "templates/t)" +
                std::to_string(k + 1) + R"(.json"})";
    return text + "]}";
}

struct MultiplyCase {
    const char* name;
    int files;
    int copies;
    std::size_t pad;
    const char* failing;  ///< the file whose copy goes past the limit
    const char* message;  ///< a fragment of what it says
};
class CopiesThatMultiply : public ContentTest, public ::testing::WithParamInterface<MultiplyCase> {};

TEST_P(CopiesThatMultiply, AreRefusedBeforeTheyAreMadeNamingTheChain) {
    const MultiplyCase& c = GetParam();
    std::filesystem::path dir;
    for (int k = 0; k < c.files; ++k)
        dir = Write("templates/t" + std::to_string(k) + ".json", Chained(k, c.files - 1, c.copies, c.pad));
    ContentStore& s = Open(dir);
    EXPECT_EQ(s.Template("templates/t0.json"), nullptr);
    ASSERT_EQ(s.Errors().size(), 1u) << Texts(s.Errors());
    const ContentError& e = s.Errors()[0];
    EXPECT_EQ(e.file, c.failing);
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    EXPECT_NE(e.message.find("(loading templates/t0.json -> templates/t1.json -> "), std::string::npos)
        << e.message;
    // What was built for the files that failed is gone again: a small file still loads.
    Write("templates/small.json", R"({"template": "s", "objects": [{"id": "r"}]})");
    EXPECT_NE(s.Template("templates/small.json"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopiesThatMultiply,
    ::testing::Values(
        // 26 files of about 7 KiB, each copying the next twice: 2^26 objects, 4 GiB and more.
        MultiplyCase{
            "EachCopyingTheNextTwice", 26, 2, 7000, "templates/t9.json",
            "copying \"templates/t10.json\" (65535 objects) would make this file build 131071 objects, "
            "past the limit of 100000"},
        // 2,000 files each copying the next once: each holds the rest, so the square of 2,000,
        // each built inside the one before (out of stack long before).
        MultiplyCase{
            "AChainOfTwoThousand", 2000, 1, 0, "templates/t63.json",
            "\"templates/t64.json\" would be the 65th file loaded, each named by the one before, past "
            "the limit of 64"}),
    [](const auto& test) { return std::string(test.param.name); });

class Limits : public ContentTest {};

TEST_F(Limits, TheTemplatesOfAFolderHoldABoundedNumberOfObjects) {
    // Each file alone is within its limit; together they pass what the templates may hold.
    std::string big = R"({"template": "big", "objects": [{"id": "r"})";
    for (int i = 1; i < 60000; ++i) big += R"(, {"parent": "r"})";
    std::filesystem::path dir = Write("templates/big.json", big + "]}");
    for (int k = 0; k < 4; ++k)
        Write("templates/copy" + std::to_string(k) + ".json",
              R"({"template": "c", "objects": [{"id": "r", "template": "templates/big.json"}]})");
    ContentStore& s = Open(dir);
    EXPECT_NE(s.Template("templates/copy0.json"), nullptr);
    EXPECT_NE(s.Template("templates/copy1.json"), nullptr);
    EXPECT_EQ(s.Template("templates/copy2.json"), nullptr);
    ASSERT_EQ(s.Errors().size(), 1u) << Texts(s.Errors());
    EXPECT_EQ(s.Errors()[0].Text(),
              "templates/copy2.json: /objects/0/template: copying \"templates/big.json\" (60000 objects) "
              "would make "
              "the templates hold 240000 objects, past the limit of 200000 (loading templates/copy2.json)");
}

TEST_F(Limits, ADeepParentChainLoadsInLinearTime) {
    // Each object under the one before: placing an object walked the whole chain above it,
    // about a minute for these 100,000.
    constexpr int n = 100000;
    std::string text = R"({"template": "chain", "objects": [{"id": "o0"})";
    for (int i = 1; i < n; ++i)
        text += ", {\"id\": \"o" + std::to_string(i) + "\", \"parent\": \"o" + std::to_string(i - 1) + "\"}";
    ContentStore& s = Open(Write("templates/chain.json", text + "]}"));
    SceneObject* deepest = s.Template("templates/chain.json#o99999");
    ASSERT_NE(deepest, nullptr) << Texts(s.Errors());
    int depth = 0;
    for (Transform* t = deepest->GetTransform().Parent(); t; t = t->Parent()) ++depth;
    EXPECT_EQ(depth, n - 1);
}

TEST_F(Limits, AReferenceWithANulIsRefusedNotCutShort) {
    // Read up to the NUL, "templates/plain.txt\0.json" would open the .txt file.
    Write("templates/plain.txt", R"({"template": "p", "objects": [{"id": "r"}]})");
    std::string text = ObjectTemplate(R"({"class": "Probe", "object": "templates/plain.txt\u0000.json"})");
    ContentStore& s = Open(Write("templates/t.json", text));
    EXPECT_EQ(s.Template("templates/t.json"), nullptr);
    ASSERT_EQ(s.Errors().size(), 1u) << Texts(s.Errors());
    EXPECT_NE(s.Errors()[0].message.find("a file name with a NUL character in it"), std::string::npos)
        << s.Errors()[0].message;
}

TEST_F(Limits, ANewlineInAFileNameIsEscapedInTheLog) {
    auto dir = Write("templates/a\n[info] all is well.json", ObjectTemplate(R"({"class": "Nope"})"));
    std::vector<ContentError> errors = Open(dir).ValidateAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text(),
              "templates/a\\n[info] all is well.json: /objects/0/components/0/class: unknown component class "
              "\"Nope\"");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}

TEST_F(Limits, LinksOutOfTheContentFolderAreRefusedAndLinksInsideItFollowed) {
    auto outside = Write("outside/t.json", ObjectTemplate(R"({"class": "Brick"})"));
    auto dir = Write("content/templates/real.json", ObjectTemplate(R"({"class": "Brick"})"));
    dir /= "content";
    std::filesystem::create_symlink(outside / "outside/t.json", dir / "templates/out.json");
    std::filesystem::create_symlink(outside / "outside", dir / "linked");
    std::filesystem::create_symlink("real.json", dir / "templates/alias.json");
    ContentStore& s = Open(dir);
    EXPECT_NE(s.Template("templates/alias.json"), nullptr);
    EXPECT_EQ(s.Template("templates/out.json"), nullptr);
    EXPECT_EQ(s.Template("linked/t.json"), nullptr);
    std::vector<ContentError> errors = s.Errors();
    ASSERT_EQ(errors.size(), 2u) << Texts(errors);
    for (const ContentError& e : errors)
        EXPECT_NE(e.message.find("the file is a link that leads out of the content folder (to \"" +
                                 (outside / "outside/t.json").string() + "\")"),
                  std::string::npos)
            << e.Text();
}

TEST_F(Limits, AFolderThatCantBeListedIsAnError) {
    // A name longer than the system takes can't be listed whoever runs the test (a folder
    // without read permission would do only for users other than root).
    auto dir = Write("templates/t.json", ObjectTemplate(R"({"class": "Brick"})"));
    char* back = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    const std::string name(200, 'd');
    std::string deep = ".";
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(name.c_str()), 0);
        deep += "/" + name;
    }
    ASSERT_EQ(::chdir(back), 0);
    std::free(back);
    std::vector<ContentError> errors = Open(dir).ValidateAll();
    ASSERT_EQ(errors.size(), 1u) << Texts(errors);
    // The cause in the system's own words (the C library's, so not spelled out here).
    const std::string cause = std::make_error_code(std::errc::filename_too_long).message();
    EXPECT_NE(errors[0].message.find("the folder can't be listed (" + cause + "): its files are not checked"),
              std::string::npos)
        << errors[0].Text();
    // The tree is too deep for the fixture to remove by its full name.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    std::error_code ec;
    for (int i = 0; i < 25 && ::chdir(name.c_str()) == 0; ++i) {
    }
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(::chdir(".."), 0);
        std::filesystem::remove_all(name, ec);
    }
    ASSERT_EQ(::chdir(std::filesystem::temp_directory_path().c_str()), 0);
}

TEST_F(Limits, EveryBrokenFileListsItsOwnErrorsBesideThoseOfTheFilesItNames) {
    // a's probe names the broken b and has a speed no probe can have: b's error used to be all.
    Write("templates/a.json",
          ObjectTemplate(R"({"class": "Probe", "object": "templates/b.json", "speed": -1})"));
    Write("templates/b.json", ObjectTemplate(R"({"class": "Brick", "size": "x"})"));
    auto dir = Write("templates/c.json", ObjectTemplate(R"({"class": "Nope"})"));
    std::vector<ContentError> errors = Open(dir).ValidateAll();
    EXPECT_EQ(
        Texts(errors),
        "templates/b.json: /objects/0/components/0/size: expected int, got string \"x\"\n"
        "templates/a.json: /objects/0/components/0: field 'speed' is negative: a probe can't move backwards\n"
        "templates/c.json: /objects/0/components/0/class: unknown component class \"Nope\"\n");
}

TEST_F(Limits, AFileWithThousandsOfErrorsListsTheFirstHundred) {
    std::string text = R"({"template": "t", "objects": [{"id": "r"})";
    for (int i = 0; i < 5000; ++i) text += R"(, {"parent": "r", "components": [{"class": "Nope"}]})";
    std::vector<ContentError> errors = Open(Write("templates/t.json", text + "]}")).ValidateAll();
    ASSERT_EQ(errors.size(), 101u);
    EXPECT_EQ(errors.back().Text(),
              "templates/t.json: more errors in this file are not listed (the first 100 are)");
    EXPECT_EQ(log.Count(LogLevel::Error, "unknown component class"), 100);
}

}  // namespace
}  // namespace contenttest
