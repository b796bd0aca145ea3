/*
 * Checks a JSON save file against real files in a temporary folder: values written and reopened,
 * damaged or unreadable files, values of the wrong shape, and writes that fail. A typical test
 * puts bytes in place, opens them with SaveFile::Open, loads or saves by key, calls Write, and
 * then looks at the folder, the raw bytes and the captured log. Damage to the file as a whole is
 * found by Open, while a value that doesn't fit its type is found by Load, since that is where the
 * type is known. In both cases the old bytes are kept under a ".broken-N" name and the caller gets
 * its default. Save changes memory alone, so nothing reaches the disk before Write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "kiln/core/Log.h"
#include "kiln/save/SaveFile.h"

namespace kiln {
namespace {

namespace fs = std::filesystem;

/// The game's saved record in miniature: what "SaveData100" holds.
struct LevelRecord {
    // The default of 1 is how tests recognise a fallback, so records they expect to read back use
    // other levels.
    int level = 1;
};
// The JSON library finds this and from_json by argument-dependent lookup, so both have to stay in
// the namespace of LevelRecord.
void to_json(nlohmann::json& j, const LevelRecord& r) {
    j = nlohmann::json{{"level", r.level}};
}
// Both steps throw on a bad record: at() when the value isn't an object or has no "level", get_to
// when the level isn't a number. The tests of wrongly shaped records depend on that; a lookup with
// a default would hide the problem.
void from_json(const nlohmann::json& j, LevelRecord& r) {
    j.at("level").get_to(r.level);
}

// Returns void because ASSERT_TRUE needs it. A failure leaves this helper, not the test that
// called it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << file;
}

// A file that is missing or can't be opened gives an empty string and no failure.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A fresh, empty folder per test, removed afterwards; the log is captured and kept off stderr.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kiln-save-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself with a unique ending, which is why it gets
        // the writable data() and why pattern is the folder's path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "savegame.json";
    }
    void TearDown() override {
        // A test may have taken write permission from the folder, and without it the entries
        // inside can't be removed.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    // Lists whatever lies directly in the folder, subfolders included, so a leftover temporary
    // file shows up. The names are sorted because a directory iterator has no set order.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// A file name so long that the name plus any suffix (".tmp-…", ".broken-1") is too long for
    /// the folder's file system, while the name itself is fine.
    fs::path FileWithLongestName() const {
        long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        // EXPECT rather than ASSERT, as the function returns a value; pathconf gives -1 when it
        // has no limit to report.
        EXPECT_GT(nameMax, 10);
        // The five characters taken off are those of ".json", so the whole name has exactly the
        // longest length: with a limit of 255, 250 letters and the ending.
        return folder / (std::string(static_cast<std::size_t>(nameMax - 5), 's') + ".json");
    }

    fs::path folder;
    fs::path file;
    LogCapture log;
};

TEST_F(SaveFileTest, ValuesSurviveWriteAndReopen) {
    SaveFile save = SaveFile::Open(file);
    save.Save("count", 42);
    save.Save("name", std::string("brick \"yard\" ✓"));
    save.Save("ratio", 0.25);
    save.Save("list", std::vector<int>{3, 1, 2});
    save.Save("count", 43);  // a second save replaces the first
    ASSERT_TRUE(save.Write());

    // A second object has to get its values from the disk, so this can't pass on what the first
    // still holds in memory.
    SaveFile reopened = SaveFile::Open(file);
    EXPECT_EQ(reopened.Path(), file);
    EXPECT_EQ(reopened.Load("count", 0), 43);
    EXPECT_EQ(reopened.Load("name", std::string()), "brick \"yard\" ✓");
    EXPECT_DOUBLE_EQ(reopened.Load("ratio", 0.0), 0.25);
    EXPECT_EQ(reopened.Load("list", std::vector<int>()), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(reopened.Has("count"));
    EXPECT_FALSE(reopened.Has("missing"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, WriteMakesAMissingSaveFolder) {
    fs::path nested = folder / "not" / "there" / "savegame.json";
    SaveFile save = SaveFile::Open(nested);
    save.Save("SaveData100", LevelRecord{2});
    ASSERT_TRUE(save.Write());
    EXPECT_EQ(SaveFile::Open(nested).Load("SaveData100", LevelRecord{}).level, 2);
}

TEST_F(SaveFileTest, MissingFileOrKeyGivesDefaultsQuietly) {
    SaveFile save = SaveFile::Open(file);
    EXPECT_EQ(save.Load("SaveData100", LevelRecord{}).level, 1);
    EXPECT_EQ(save.Load("count", 7), 7);
    EXPECT_FALSE(save.Has("SaveData100"));
    EXPECT_FALSE(fs::exists(file)) << "opening and loading must not create the file";

    // Now the file exists and is sound, but lacks the key; that is no damage either, so the log
    // stays empty.
    WriteBytes(file, R"({"other": 1})");
    EXPECT_EQ(SaveFile::Open(file).Load("SaveData100", LevelRecord{}).level, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, LevelRecordUnderItsKey) {
    SaveFile save = SaveFile::Open(file);
    save.Save("SaveData100", LevelRecord{5});
    ASSERT_TRUE(save.Write());

    // Compared as parsed JSON, so the test fixes the layout of keys and values but not the spacing
    // Write chooses.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(file)),
              nlohmann::json::parse(R"({"SaveData100": {"level": 5}})"));
    EXPECT_EQ(SaveFile::Open(file).Load("SaveData100", LevelRecord{}).level, 5);

    // A file written by hand in the same layout reads the same.
    WriteBytes(file, R"({ "SaveData100" : { "level" : 12 } })");
    EXPECT_EQ(SaveFile::Open(file).Load("SaveData100", LevelRecord{}).level, 12);
}

TEST_F(SaveFileTest, SuccessfulWritesLeaveOnlyTheFile) {
    SaveFile save = SaveFile::Open(file);
    save.Save("count", 1);
    ASSERT_TRUE(save.Write());
    save.Save("count", 2);
    ASSERT_TRUE(save.Write());  // replaces an existing file this time
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"savegame.json"});
    EXPECT_EQ(SaveFile::Open(file).Load("count", 0), 2);
}

// One kind of damage. The text in what becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct DamagedFile {
    const char* what;
    std::string bytes;
};
// Found by GoogleTest when it prints a parameter; without it a failure would show the struct as
// raw bytes.
void PrintTo(const DamagedFile& c, std::ostream* out) {
    *out << c.what;
}

class DamagedFileTest : public SaveFileTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsKeptAsideAndReplacedByAFreshFile) {
    const std::string oldBytes = GetParam().bytes;
    WriteBytes(file, oldBytes);
    const fs::path aside = folder / "savegame.json.broken-1";

    SaveFile save = SaveFile::Open(file);
    EXPECT_EQ(save.Load("SaveData100", LevelRecord{}).level, 1);
    EXPECT_FALSE(save.Has("SaveData100"));
    EXPECT_EQ(ReadBytes(aside), oldBytes);
    // Open has moved the file, not copied it, so the name is free until the next Write.
    EXPECT_FALSE(fs::exists(file));
    // One line has to carry both paths, where the file was and where it went, so the two counts
    // below look at the same warning.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, aside.string()), 1);

    save.Save("SaveData100", LevelRecord{2});
    ASSERT_TRUE(save.Write());
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(file)),
              nlohmann::json::parse(R"({"SaveData100": {"level": 2}})"));
    // The write that follows the damage must not touch the copy kept aside.
    EXPECT_EQ(ReadBytes(aside), oldBytes);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"savegame.json", "savegame.json.broken-1"}));
}

// The garbage case passes its length, 7, because a string built from the literal alone would end
// at its leading NUL. The two number cases lie far beyond the largest double, about 1.8e308. In
// the case just beyond the nesting limit, 64 arrays inside the top object make 65 levels, one too
// many.
INSTANTIATE_TEST_SUITE_P(
    SaveFile, DamagedFileTest,
    ::testing::Values(DamagedFile{"Truncated", R"({"SaveData100": {"level": 5)"}, DamagedFile{"Empty", ""},
                      DamagedFile{"Garbage", std::string("\x00\xff\x13junk", 7)},
                      DamagedFile{"TrailingText", R"({"SaveData100": {"level": 5}} and more)"},
                      DamagedFile{"TopLevelArray", R"([{"SaveData100": {"level": 5}}])"},
                      DamagedFile{"TopLevelNumber", "5"}, DamagedFile{"TopLevelNull", "null"},
                      DamagedFile{"NumberBeyondDouble", R"({"SaveData100": {"level": -1e400}})"},
                      DamagedFile{"FourHundredDigits",
                                  R"({"SaveData100": {"level": )" + std::string(400, '9') + "}}"},
                      DamagedFile{"NestedBeyondTheLimit",
                                  R"({"SaveData100": )" + std::string(64, '[') + std::string(64, ']') + "}"},
                      DamagedFile{"NestedAHundredThousandDeep", std::string(100000, '[')}),
    [](const ::testing::TestParamInfo<DamagedFile>& testCase) { return std::string(testCase.param.what); });

TEST_F(SaveFileTest, DamageWarningSaysWhatWasWrong) {
    WriteBytes(file, R"({"SaveData100": )");
    SaveFile::Open(file);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not valid JSON"), 1);

    // The first Open moved its file away, so this writes a new one, which is then set aside in
    // turn.
    WriteBytes(file, "[1, 2]");
    SaveFile::Open(file);
    EXPECT_EQ(log.Count(LogLevel::Warning, "at the top, not an object"), 1);

    // A number beyond a double is a damaged file too (the parser's own words follow ours).
    log.Clear();
    // The log was cleared because the truncated file at the start already produced a "not valid
    // JSON" line, which would make the count 2.
    WriteBytes(file, R"({"SaveData100": {"level": 1e400}})");
    SaveFile::Open(file);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not valid JSON"), 1);

    WriteBytes(file, "{\"a\":\n  " + std::string(SaveFile::maxNesting, '[') + "]]}");
    SaveFile::Open(file);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "nests deeper than 64 levels of arrays and objects (at line 2, column 66)"),
              1);
}

TEST_F(SaveFileTest, NestingUpToTheLimitIsKept) {
    // The top object is level 1; brackets inside strings (with escaped quotes and backslashes)
    // don't count.
    std::string deepest =
        std::string(SaveFile::maxNesting - 1, '[') + std::string(SaveFile::maxNesting - 1, ']');
    // 63 arrays inside the top object come to exactly 64 levels. The raw string passes the
    // backslashes to the file as they are, so the JSON holds real escaped quotes and backslashes.
    WriteBytes(file, R"({"deep": )" + deepest + R"(, "text": "\"[[[[{{{{\\", "more": "[[\\"})");
    SaveFile save = SaveFile::Open(file);
    EXPECT_TRUE(save.Has("deep"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, WhatIsWrittenReadsBackAtTheLimit) {
    // A compact file just under the limit, of many small records the game doesn't know:
    // indented it would be twice the limit, and the next start would set it aside.
    std::string records;
    // The 40 leaves room for the braces and the last record. With a limit of 4194304 bytes the
    // file ends up 4194293 long, 11 short of it.
    for (int i = 0; records.size() + 40 < SaveFile::maxBytes; ++i)
        records += fmt::format(R"("r{}":[1,2],)", i);
    WriteBytes(file, "{" + records + R"("SaveData100":{"level":3}})");
    ASSERT_LE(fs::file_size(file), SaveFile::maxBytes);
    SaveFile save = SaveFile::Open(file);
    // Level 4 takes as many characters as level 3, so the contents still fit if they are written
    // compactly.
    save.Save("SaveData100", LevelRecord{4});
    ASSERT_TRUE(save.Write());
    EXPECT_LE(fs::file_size(file), SaveFile::maxBytes);
    SaveFile again = SaveFile::Open(file);
    EXPECT_EQ(again.Load("SaveData100", LevelRecord{}).level, 4);
    EXPECT_TRUE(again.Has("r0"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "kept it aside"), 0);

    // Contents past the limit even compact are not written: the old file stays as it was.
    again.Save("big", std::string(SaveFile::maxBytes, 'x'));
    // Taken after the oversized value is saved but before Write, so the comparison covers the
    // attempt itself.
    const std::string before = ReadBytes(file);
    EXPECT_FALSE(again.Write());
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "more than the 4194304 a save file may have; the old file is unchanged"),
        1);
}

TEST_F(SaveFileTest, OpeningRemovesTemporaryFilesOfAnInterruptedSave) {
    WriteBytes(file, R"({"count": 5})");
    WriteBytes(folder / "savegame.json.tmp-a1B2c3", R"({"count": )");
    WriteBytes(folder / "savegame.json.tmp-Zz9Yy8", "");
    // Belongs to another save file in the same folder. The clean-up has to match the full name
    // before ".tmp-", or it would delete this one too.
    WriteBytes(folder / "other.json.tmp-a1B2c3", "not ours");
    EXPECT_EQ(SaveFile::Open(file).Load("count", 0), 5);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"other.json.tmp-a1B2c3", "savegame.json"}));
    EXPECT_EQ(log.Count(LogLevel::Info, "left by a run that stopped while saving"), 2);
}

TEST_F(SaveFileTest, UnreadableFileIsKeptAside) {
    // Things in the file's place that can't be read as a file, whoever runs the test; a FIFO
    // would block a plain read for ever and /dev/zero would never end.
    struct Case {
        const char* name;
        fs::file_type type;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*make)(const fs::path&);
        const char* reason;
    };
    const Case cases[] = {
        {"folder.json", fs::file_type::directory,
         [](const fs::path& p) {
             fs::create_directories(p);
             // Looked for again after the loop, to show that the folder was moved aside with its
             // contents.
             WriteBytes(p / "inside", "kept");
         },
         "is not a regular file (a folder)"},
        {"loop.json", fs::file_type::symlink, [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "can't be read"},
        {"fifo.json", fs::file_type::fifo, [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file (a FIFO)"},
        {"zero.json", fs::file_type::symlink, [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "is not a regular file (a character device)"},
        {"huge.json", fs::file_type::regular,
         [](const fs::path& p) {
             WriteBytes(p, "{}");
             // One byte over the limit, so the size alone is the reason to refuse it; the two
             // bytes at its start would be a sound, empty save.
             fs::resize_file(p, SaveFile::maxBytes + 1);  // sparse: no disk space used
         },
         "is larger than the limit of 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const fs::path path = folder / c.name;
        c.make(path);

        SaveFile save = SaveFile::Open(path);
        // Each reason names what stands in the file's place. For links that is the target, so
        // zero.json is reported as a character device.
        EXPECT_EQ(log.Count(LogLevel::Warning, c.reason), 1);
        fs::path aside = path;
        aside += ".broken-1";
        // symlink_status looks at the link itself, which shows that the link was moved aside and
        // not what it points to.
        EXPECT_EQ(fs::symlink_status(aside).type(), c.type);
        EXPECT_EQ(save.Load("count", 3), 3);
        // With the obstacle moved away, the same path can be written and read as an ordinary save.
        save.Save("count", 4);
        ASSERT_TRUE(save.Write());
        EXPECT_EQ(SaveFile::Open(path).Load("count", 0), 4);
    }
    EXPECT_EQ(ReadBytes(folder / "folder.json.broken-1" / "inside"), "kept");
}

// A file that is valid JSON but whose "SaveData100" can't become a LevelRecord. Each case also has
// "coins" at 250, which shows that the other keys are left alone.
struct WrongShape {
    const char* what;
    std::string bytes;
};
void PrintTo(const WrongShape& c, std::ostream* out) {
    *out << c.what;
}

class WrongShapeTest : public SaveFileTest, public ::testing::WithParamInterface<WrongShape> {};

TEST_P(WrongShapeTest, OnlyThatKeyFallsBackAndTheFileIsKeptAside) {
    const std::string oldBytes = GetParam().bytes;
    WriteBytes(file, oldBytes);
    const fs::path aside = folder / "savegame.json.broken-1";

    SaveFile save = SaveFile::Open(file);
    // Open knows nothing of LevelRecord, so the mismatch can't come to light before the first Load
    // of the key.
    EXPECT_TRUE(log.Lines().empty()) << "the file itself is valid JSON";
    EXPECT_EQ(save.Load("SaveData100", LevelRecord{}).level, 1);
    EXPECT_EQ(ReadBytes(aside), oldBytes);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"SaveData100\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, aside.string()), 1);

    // The dropped key stays dropped; the rest of the contents survive the next write.
    EXPECT_FALSE(save.Has("SaveData100"));
    // Asked with another default, the key gives that one, so the first fallback was not stored as
    // its value.
    EXPECT_EQ(save.Load("SaveData100", LevelRecord{3}).level, 3);
    EXPECT_EQ(save.Load("coins", 0), 250);
    ASSERT_TRUE(save.Write());
    SaveFile reopened = SaveFile::Open(file);
    // The bad record is missing from the written file as well, so the next start finds no key
    // instead of the same mismatch.
    EXPECT_FALSE(reopened.Has("SaveData100"));
    EXPECT_EQ(reopened.Load("coins", 0), 250);
    EXPECT_EQ(ReadBytes(aside), oldBytes);
}

// The cases fail at different points of from_json: a string where a number is wanted, an object
// without "level", and two values that aren't objects at all.
INSTANTIATE_TEST_SUITE_P(
    SaveFile, WrongShapeTest,
    ::testing::Values(WrongShape{"LevelIsAString", R"({"SaveData100": {"level": "five"}, "coins": 250})"},
                      WrongShape{"LevelIsMissing", R"({"coins": 250, "SaveData100": {"stage": 5}})"},
                      WrongShape{"RecordIsANumber", R"({"SaveData100": 5, "coins": 250})"},
                      WrongShape{"RecordIsAList", R"({"SaveData100": [5], "coins": 250})"}),
    [](const ::testing::TestParamInfo<WrongShape>& testCase) { return std::string(testCase.param.what); });

TEST_F(SaveFileTest, KeepingAsideNeverOverwritesAnEarlierKeptFile) {
    // With 1 and 2 taken, the next free name is 3. Reading both files again at the end shows that
    // neither was replaced.
    WriteBytes(folder / "savegame.json.broken-1", "first");
    WriteBytes(folder / "savegame.json.broken-2", "second");
    WriteBytes(file, R"({"a": "x", "b": "y", "c": 3})");

    SaveFile save = SaveFile::Open(file);
    EXPECT_EQ(save.Load("a", 0), 0);
    EXPECT_EQ(ReadBytes(folder / "savegame.json.broken-3"), R"({"a": "x", "b": "y", "c": 3})");

    // A second bad key in the same contents: the file is already safe, only the key falls back.
    EXPECT_EQ(save.Load("b", 0), 0);
    // One warning each for "a" and "b", both naming the same kept file, because the contents they
    // came from were set aside just once.
    EXPECT_EQ(log.Count(LogLevel::Warning, "savegame.json.broken-3"), 2);
    EXPECT_EQ(save.Load("c", 0), 3);
    ASSERT_TRUE(save.Write());

    // Bad data that reached a newer file is kept aside again under the next free name.
    save.Save("c", std::string("three"));
    ASSERT_TRUE(save.Write());
    EXPECT_EQ(SaveFile::Open(file).Load("c", 0), 0);

    EXPECT_EQ(ReadBytes(folder / "savegame.json.broken-1"), "first");
    EXPECT_EQ(ReadBytes(folder / "savegame.json.broken-2"), "second");
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(folder / "savegame.json.broken-4")),
              nlohmann::json::parse(R"({"c": "three"})"));
}

TEST_F(SaveFileTest, DamagedFileThatCantBeKeptAsideIsNeverOverwritten) {
    // The name has no room for ".broken-1", so moving the damaged file aside is bound to fail,
    // whatever rights the user has.
    const fs::path longFile = FileWithLongestName();
    WriteBytes(longFile, "{ not json");

    SaveFile save = SaveFile::Open(longFile);
    EXPECT_EQ(log.Count(LogLevel::Error, longFile.string()), 1);
    EXPECT_EQ(save.Load("count", 4), 4);
    save.Save("count", 5);
    // Writing now would destroy the one copy of the damaged bytes, so Write refuses and says why
    // in a second log line.
    EXPECT_FALSE(save.Write());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].text.find("damaged"), std::string::npos) << log.Lines()[1].text;
    EXPECT_EQ(ReadBytes(longFile), "{ not json");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{longFile.filename().string()});
}

// Two ways to make a write fail: no permission to create a file in the folder, or a target name
// that leaves no room for the temporary file's suffix.
enum class WriteBlock { ReadOnlyFolder, NameTooLongForTemporaryFile };
// Serves both as the test's name suffix and as the printed parameter, so it has to stay within
// letters, digits and underscores.
std::string Name(WriteBlock block) {
    return block == WriteBlock::ReadOnlyFolder ? "ReadOnlyFolder" : "NameTooLongForTemporaryFile";
}
void PrintTo(WriteBlock block, std::ostream* out) {
    *out << Name(block);
}

class FailedWriteTest : public SaveFileTest, public ::testing::WithParamInterface<WriteBlock> {};

TEST_P(FailedWriteTest, ReportsTheFileAndCauseAndKeepsTheOldFile) {
    const bool readOnly = GetParam() == WriteBlock::ReadOnlyFolder;
    if (readOnly && ::geteuid() == 0) GTEST_SKIP() << "file permissions don't stop root";
    const fs::path target = readOnly ? file : FileWithLongestName();
    const std::string oldBytes = R"({"count": 1})";
    WriteBytes(target, oldBytes);

    SaveFile save = SaveFile::Open(target);
    save.Save("count", 2);
    // Done after Open, so the failure falls on Write. Read and search rights remain, which
    // ReadBytes and FolderEntries need below.
    if (readOnly) fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(save.Write());

    // The cause in the system's own words (the C library's, so not spelled out here).
    const std::string cause =
        std::make_error_code(readOnly ? std::errc::permission_denied : std::errc::filename_too_long)
            .message();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(target.string()), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(cause), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(ReadBytes(target), oldBytes);
    // No temporary file may be left behind, whichever way the write was stopped.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{target.filename().string()});
    EXPECT_EQ(save.Load("count", 0), 2) << "the contents in memory stay for a later try";
}

INSTANTIATE_TEST_SUITE_P(SaveFile, FailedWriteTest,
                         ::testing::Values(WriteBlock::ReadOnlyFolder,
                                           WriteBlock::NameTooLongForTemporaryFile),
                         [](const ::testing::TestParamInfo<WriteBlock>& testCase) {
                             return Name(testCase.param);
                         });

TEST_F(SaveFileTest, FailedRenameRemovesTheTemporaryFile) {
    SaveFile save = SaveFile::Open(file);
    save.Save("count", 1);
    // Something else took the name meanwhile: a folder that isn't empty can't be renamed over.
    fs::create_directories(file / "inside");
    EXPECT_FALSE(save.Write());
    EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1);
    // The one entry is the folder that took the name; the temporary file has been cleaned up.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"savegame.json"});
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

}  // namespace
}  // namespace kiln
