// Broken content: each fault gives exactly one error naming the file, the path inside it and
// what was expected, and nothing broken is used.

#include "ContentFixture.h"

#include <utility>

namespace contenttest {
namespace {

// Writes small content files into a folder, opens a ContentStore on it and compares what
// validation reports with what is expected. A parameterised test takes its cases from a table in
// which each row gives the files to write and the file, JSON pointer and message fragment of the
// single error they must cause. The plain tests after it look at a folder as a whole: the
// fixture's own content, several broken files at once, files that aren't ordinary readable files,
// and a folder that isn't there. Files have to be written before the store is opened on their
// folder, and the error count is asserted before an error is indexed.
struct File {
    const char* path;
    // The raw content, written as it stands, so it may be empty or malformed. It is a std::string
    // because many rows compute it, such as the 400-digit number or the 100000 opening braces.
    std::string text;
};

// The rows fill this by position, so a field added or moved here shifts the meaning of the values
// in the table. Three neighbouring fields are all const char*, and the compiler wouldn't notice if
// two of them were swapped.
struct BrokenCase {
    // Becomes the last part of the test's name through the lambda at the end of the table.
    // GoogleTest wants these names unique and made of letters, digits and underscores only.
    const char* name;
    // Written in this order before the store is opened. A second file is there when the fault lies
    // between files: in the cycle rows a.json leads to b.json and b.json leads back, and the error
    // is expected in b.json, where the loop closes.
    std::vector<File> files;
    const char* file;  ///< the file the error names
    // Indices count from 0, so "/objects/0/components/0/v2/1" is the second element of v2 in the
    // first component of the first object. It is empty when the fault concerns the file as a
    // whole, as with malformed JSON or a file without a kind key.
    const char* path;  ///< the JSON pointer it names
    // Matched as a substring, so a row can leave out the rest of a long message. Positions in it
    // count from 1: in the MalformedJson row the third line is four spaces and then {"id": "x",},
    // which puts the closing brace that follows the stray comma at column 16.
    const char* message;  ///< a fragment of what it says
};

/// A template file "t" with one root object whose first component is `component`, plus extra
/// objects.
std::string Tmpl(const std::string& component, const std::string& more = "") {
    // The first "]}" closes the component list and the root object, and the last one closes the
    // object list and the file. Text in `more` therefore lands between two objects of the list and
    // has to bring its own leading comma. The component given is always at
    // /objects/0/components/0, which is the prefix most rows expect.
    return R"({"template": "t", "objects": [{"id": "root", "components": [)" + component + "]}" + more + "]}";
}

// An object without components of its own, so that a reference to it finds an object but not the
// wanted class. The WrongClass row expects the message to say it has just a Transform.
const std::string plain = R"(, {"id": "plain", "parent": "root"})";
// The target of the event rows. Its Press answers to SetPower, Feed and Run, and the expected text
// names the last one Machine.Run(), so handlers are found under the class that declares them.
// Joined as pressObject + plain, it becomes object 1 and the plain one object 2.
const std::string pressObject = R"(, {"id": "press", "parent": "root", "components": [{"class": "Press"}]})";

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that ContentTest already has.
class Broken : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

// Checks one row in four places: the list that ValidateAll returns, the store's own list, the log,
// and what the store hands out for the broken file afterwards.
TEST_P(Broken, GivesOneErrorNamingFilePathAndExpectation) {
    const BrokenCase& c = GetParam();
    std::filesystem::path dir;
    // Write returns the content folder and not the path of the file, so keeping just the last
    // result is enough for rows with several files.
    for (const File& f : c.files) dir = Write(f.path, f.text);
    ContentStore& s = Open(dir);
    std::vector<ContentError> errors = s.ValidateAll();
    // Stops the test here on a wrong count, since the lines below index errors[0]. The count
    // covers every file of the row, so a file that merely refers to a broken one must not add an
    // error of its own. The lambda runs only on failure and lists all the errors found, because a
    // bare count wouldn't tell which one is too many.
    ASSERT_EQ(errors.size(), 1u) << [&] {
        std::string all;
        for (auto& e : errors) all += e.Text() + "\n";
        return all;
    }();
    EXPECT_EQ(errors[0].file, c.file);
    // Compared in full, unlike the message: a pointer to the enclosing component instead of the
    // field fails the row. ValueTheClassRefuses does expect the component itself, as there the
    // class turns down the value after it has been read as a valid float.
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    // The store's own record must agree with the returned list, so an error kept twice inside the
    // store shows up here even if the returned list is right.
    EXPECT_EQ(s.Errors().size(), 1u);
    // Looks for the full text of the error, with its file and path, and wants it logged once and
    // not again for each place that comes across it.
    EXPECT_EQ(log.Count(LogLevel::Error, errors[0].Text()), 1);
    // Nothing of a broken template is handed out.
    if (std::string(c.file).rfind("templates/", 0) == 0) {
        // Only files under templates/ can be asked for this way, so rows whose fault is in a scene
        // or data file skip it. It comes after the counts above, so that this request can't
        // influence them.
        EXPECT_EQ(s.Template(c.file), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Broken,
    ::testing::Values(
        BrokenCase{"UnknownClass",
                   {{"templates/t.json", Tmpl(R"({"class": "Nope"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/class",
                   "unknown component class \"Nope\""},
        BrokenCase{"TransformAsAComponent",
                   {{"templates/t.json", Tmpl(R"({"class": "Transform"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/class",
                   "set it with the object's \"transform\""},
        BrokenCase{"AssetClassAsAComponent",
                   {{"templates/t.json", Tmpl(R"({"class": "Catalogue"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/class",
                   "is a data asset class"},
        BrokenCase{"UnknownField",
                   {{"templates/t.json", Tmpl(R"({"class": "Brick", "colour": 1})")}},
                   "templates/t.json",
                   "/objects/0/components/0/colour",
                   "unknown field \"colour\" of Brick (its fields: size)"},
        BrokenCase{"StringForFloat",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "speed": "fast"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/speed",
                   "expected float, got string \"fast\""},
        BrokenCase{"FloatBeyondItsRange",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "speed": 1e39})")}},
                   "templates/t.json",
                   "/objects/0/components/0/speed",
                   "expected a number within the float range, got number 1e+39"},
        BrokenCase{"ValueTheClassRefuses",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "speed": -2})")}},
                   "templates/t.json",
                   "/objects/0/components/0",
                   "field 'speed' is negative: a probe can't move backwards"},
        BrokenCase{"FractionForInt",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "count": 2.5})")}},
                   "templates/t.json",
                   "/objects/0/components/0/count",
                   "expected int, got number 2.5"},
        BrokenCase{"IntOutOfRange",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "count": 3000000000})")}},
                   "templates/t.json",
                   "/objects/0/components/0/count",
                   "outside the 32-bit range"},
        BrokenCase{"NumberForBool",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "flag": 1})")}},
                   "templates/t.json",
                   "/objects/0/components/0/flag",
                   "expected bool, got number 1"},
        BrokenCase{"UnknownEnumName",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "mood": "Sleepy"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/mood",
                   "expected Mood (\"Calm\", \"Busy\" or \"Angry\"), got string \"Sleepy\""},
        BrokenCase{"ShortVector",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "v3": [1, 2]})")}},
                   "templates/t.json",
                   "/objects/0/components/0/v3",
                   "expected vector3 [x, y, z], got an array of 2"},
        BrokenCase{"StringInVector",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "v2": [1, "2"]})")}},
                   "templates/t.json",
                   "/objects/0/components/0/v2/1",
                   "expected number, got string \"2\""},
        BrokenCase{"BadHexColour",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "tint": "#ff00"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/tint",
                   "expected colour"},
        BrokenCase{
            "ZeroQuaternion",
            {{"templates/t.json", Tmpl(R"({"class": "Probe", "rot": {"x": 0, "y": 0, "z": 0, "w": 0}})")}},
            "templates/t.json",
            "/objects/0/components/0/rot",
            "quaternion of length 0"},
        BrokenCase{"ArrayOfWrongSize",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "weights": [1]})")}},
                   "templates/t.json",
                   "/objects/0/components/0/weights",
                   "expected array of 3 float (an array of 3), got an array of 1"},
        BrokenCase{"ListElementOfWrongType",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "numbers": [1, true, 3]})")}},
                   "templates/t.json",
                   "/objects/0/components/0/numbers/1",
                   "expected int, got true"},
        BrokenCase{"UnknownRecordField",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "range": {"min": 1, "mid": 2}})")}},
                   "templates/t.json",
                   "/objects/0/components/0/range/mid",
                   "unknown field \"mid\" of this record"},
        BrokenCase{
            "NestedRecordField",
            {{"templates/t.json", Tmpl(R"({"class": "Probe", "orders": [{}, {"delay": {"max": "soon"}}]})")}},
            "templates/t.json",
            "/objects/0/components/0/orders/1/delay/max",
            "expected float"},
        BrokenCase{"DanglingId",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "spot": "#nowhere"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/spot",
                   "no object or component with id \"nowhere\" in this file"},
        BrokenCase{"BareIdWithoutHash",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "spot": "root"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/spot",
                   "write \"#root\" for an id in this file"},
        BrokenCase{"MissingFile",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "object": "templates/missing.json"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/object",
                   "\"templates/missing.json\" names a file that isn't in the content folder"},
        BrokenCase{"IdMissingInAnotherFile",
                   {{"templates/b.json", R"({"template": "b", "objects": [{"id": "b"}]})"},
                    {"templates/t.json", Tmpl(R"({"class": "Probe", "object": "templates/b.json#zzz"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/object",
                   "no object or component with id \"zzz\" in templates/b.json"},
        BrokenCase{"WrongClass",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "other": "#plain"})", plain)}},
                   "templates/t.json",
                   "/objects/0/components/0/other",
                   "expected reference to Probe, but \"#plain\" is object 'plain' (with Transform)"},
        BrokenCase{"TemplateWhereAnAssetIsWanted",
                   {{"templates/b.json", R"({"template": "b", "objects": [{"id": "b"}]})"},
                    {"templates/t.json", Tmpl(R"({"class": "Probe", "catalogue": "templates/b.json"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/catalogue",
                   "expected reference to Catalogue"},
        BrokenCase{"ReferenceIntoASceneFile",
                   {{"scenes/S.json", R"({"scene": "S", "objects": [{"id": "x"}]})"},
                    {"templates/t.json", Tmpl(R"({"class": "Probe", "object": "scenes/S.json#x"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/object",
                   "is in a scene file"},
        BrokenCase{"PathOutsideTheContentFolder",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "object": "../t.json"})")}},
                   "templates/t.json",
                   "/objects/0/components/0/object",
                   "a path outside the content folder"},
        BrokenCase{
            "ReferenceCycleBetweenTemplates",
            {{"templates/a.json",
              R"({"template": "a", "objects": [{"id": "a", "components": [{"class": "Probe", "object": "templates/b.json"}]}]})"},
             {"templates/b.json",
              R"({"template": "b", "objects": [{"id": "b", "components": [{"class": "Probe", "object": "templates/a.json#a"}]}]})"}},
            "templates/b.json",
            "/objects/0/components/0/object",
            "reference cycle: templates/a.json -> templates/b.json -> templates/a.json"},
        BrokenCase{
            "TemplateCopiesInACycle",
            {{"templates/a.json",
              R"({"template": "a", "objects": [{"id": "a"}, {"id": "b", "parent": "a", "template": "templates/b.json"}]})"},
             {"templates/b.json",
              R"({"template": "b", "objects": [{"id": "b"}, {"id": "a", "parent": "b", "template": "templates/a.json"}]})"}},
            "templates/b.json",
            "/objects/1/template",
            "reference cycle: templates/a.json -> templates/b.json -> templates/a.json"},
        BrokenCase{
            "TemplateCopyOfItself",
            {{"templates/t.json",
              R"({"template": "t", "objects": [{"id": "a"}, {"id": "b", "parent": "a", "template": "templates/t.json"}]})"}},
            "templates/t.json",
            "/objects/1/template",
            "names another template file"},
        BrokenCase{"CopyOfAMissingTemplateReferencedByOthers",
                   {{"templates/t.json",
                     R"({"template": "t", "objects": [
                         {"id": "a", "components": [{"class": "Probe", "other": "#m", "spot": "#m/spot"}]},
                         {"id": "m", "parent": "a", "template": "templates/gone.json"},
                         {"id": "under", "parent": "m"}]})"}},
                   "templates/t.json",
                   "/objects/1/template",
                   "names a file that isn't in the content folder"},
        BrokenCase{
            "OverrideOfAMissingComponent",
            {{"templates/b.json", R"({"template": "b", "objects": [{"id": "b"}]})"},
             {"templates/t.json",
              R"({"template": "t", "objects": [{"id": "a", "template": "templates/b.json", "overrides": [{"class": "Press", "power": 1}]}]})"}},
            "templates/t.json",
            "/objects/0/overrides/0/class",
            "no \"Press\" component on the copy's root"},
        BrokenCase{
            "MalformedJson",
            {{"templates/t.json", "{\"template\": \"t\",\n  \"objects\": [\n    {\"id\": \"x\",}\n  ]\n}"}},
            "templates/t.json",
            "",
            "malformed JSON at line 3, column 16"},
        BrokenCase{
            "EmptyFile", {{"templates/t.json", ""}}, "templates/t.json", "", "malformed JSON at line 1"},
        BrokenCase{"DuplicateKey",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "speed": 1, "speed": 2})")}},
                   "templates/t.json",
                   "/objects/0/components/0/speed",
                   "duplicate key \"speed\""},
        BrokenCase{"NoKindKey",
                   {{"data/x.json", R"({"objects": []})"}},
                   "data/x.json",
                   "",
                   "expected an object with one of \"scene\", \"template\" or \"asset\""},
        BrokenCase{"UnknownObjectKey",
                   {{"templates/t.json", R"({"template": "t", "objects": [{"id": "r", "colour": 1}]})"}},
                   "templates/t.json",
                   "/objects/0/colour",
                   "unknown key \"colour\" of an object"},
        BrokenCase{
            "PositionBeyondTheFloatRange",
            {{"templates/t.json",
              R"({"template": "t", "objects": [{"id": "r", "transform": {"position": [0, -1e39, 0]}}]})"}},
            "templates/t.json",
            "/objects/0/transform/position/1",
            "expected a number within the float range"},
        BrokenCase{"UnknownTransformKey",
                   {{"templates/t.json",
                     R"({"template": "t", "objects": [{"id": "r", "transform": {"pos": [0, 0, 0]}}]})"}},
                   "templates/t.json",
                   "/objects/0/transform/pos",
                   "unknown key \"pos\" of a transform"},
        BrokenCase{
            "DuplicateId",
            {{"templates/t.json",
              R"({"template": "t", "objects": [{"id": "r", "components": [{"class": "Brick", "id": "r"}]}]})"}},
            "templates/t.json",
            "/objects/0/components/0/id",
            "id \"r\" is used twice in this file"},
        BrokenCase{"ParentNotFound",
                   {{"templates/t.json",
                     R"({"template": "t", "objects": [{"id": "r"}, {"id": "c", "parent": "q"}]})"}},
                   "templates/t.json",
                   "/objects/1/parent",
                   "no object with id \"q\" in this file"},
        BrokenCase{
            "ParentListedLater",
            {{"scenes/S.json", R"({"scene": "S", "objects": [{"id": "c", "parent": "p"}, {"id": "p"}]})"}},
            "scenes/S.json",
            "/objects/0/parent",
            "parent \"p\" must be listed before its children"},
        BrokenCase{"SecondRootInATemplate",
                   {{"templates/t.json", R"({"template": "t", "objects": [{"id": "r"}, {"id": "loose"}]})"}},
                   "templates/t.json",
                   "/objects/1",
                   "objects after the first need a \"parent\""},
        BrokenCase{"LayerOutOfRange",
                   {{"templates/t.json", R"({"template": "t", "objects": [{"id": "r", "layer": 40}]})"}},
                   "templates/t.json",
                   "/objects/0/layer",
                   "expected a layer 0..31, got 40"},
        BrokenCase{"SceneNamedUnlikeItsFile",
                   {{"scenes/Main.json", R"({"scene": "Other", "objects": []})"}},
                   "scenes/Main.json",
                   "/scene",
                   "scene files are named after their scene"},
        BrokenCase{
            "BrokenSceneComponent",
            {{"scenes/S.json",
              R"({"scene": "S", "objects": [{"id": "x", "components": [{"class": "Brick", "size": "big"}]}]})"}},
            "scenes/S.json",
            "/objects/0/components/0/size",
            "expected int, got string \"big\""},
        BrokenCase{"UnknownHandler",
                   {{"templates/t.json",
                     Tmpl(R"({"class": "Probe", "clicked": [{"target": "#press", "method": "Fly"}]})",
                          pressObject)}},
                   "templates/t.json",
                   "/objects/0/components/0/clicked/0/method",
                   "no handler \"Fly\" on \"#press\""},
        BrokenCase{"HandlerThatDoesNotFitTheEvent",
                   {{"templates/t.json",
                     Tmpl(R"({"class": "Probe", "clicked": [{"target": "#press", "method": "SetPower"}]})",
                          pressObject)}},
                   "templates/t.json",
                   "/objects/0/components/0/clicked/0/method",
                   "handler Press.SetPower(int) doesn't fit an event that passes ()"},
        BrokenCase{
            "ArgumentOfWrongType",
            {{"templates/t.json",
              Tmpl(
                  R"({"class": "Probe", "clicked": [{"target": "#press", "method": "SetPower", "argument": "high"}]})",
                  pressObject)}},
            "templates/t.json",
            "/objects/0/components/0/clicked/0/argument",
            "expected int, got string \"high\""},
        BrokenCase{
            "ArgumentToAHandlerWithoutParameters",
            {{"templates/t.json",
              Tmpl(R"({"class": "Probe", "clicked": [{"target": "#press", "method": "Run", "argument": 1}]})",
                   pressObject)}},
            "templates/t.json",
            "/objects/0/components/0/clicked/0/argument",
            "handler Machine.Run() takes no authored argument"},
        BrokenCase{
            "ReferenceArgumentOfWrongClass",
            {{"templates/t.json",
              Tmpl(
                  R"({"class": "Probe", "clicked": [{"target": "#press", "method": "Feed", "argument": "#plain"}]})",
                  pressObject + plain)}},
            "templates/t.json",
            "/objects/0/components/0/clicked/0/argument",
            "expected reference to Probe"},
        BrokenCase{"ResponseWithoutTarget",
                   {{"templates/t.json", Tmpl(R"({"class": "Probe", "clicked": [{"method": "Run"}]})")}},
                   "templates/t.json",
                   "/objects/0/components/0/clicked/0/target",
                   "expected the target"},
        BrokenCase{"UnknownAssetClass",
                   {{"data/x.json", R"({"asset": "Nope", "fields": {}})"}},
                   "data/x.json",
                   "/asset",
                   "unknown asset class \"Nope\""},
        BrokenCase{"ComponentClassAsAnAsset",
                   {{"data/x.json", R"({"asset": "Probe"})"}},
                   "data/x.json",
                   "/asset",
                   "\"Probe\" is a component class, expected an asset class"},
        BrokenCase{"AssetFieldOfWrongType",
                   {{"data/x.json", R"({"asset": "Catalogue", "fields": {"names": "red"}})"}},
                   "data/x.json",
                   "/fields/names",
                   "expected list of string (an array), got string \"red\""},
        BrokenCase{"IdInAnAssetFile",
                   {{"data/x.json", R"({"asset": "Catalogue", "fields": {"next": "#x"}})"}},
                   "data/x.json",
                   "/fields/next",
                   "data asset files have no ids"},
        BrokenCase{"AssetsInACycle",
                   {{"data/a.json", R"({"asset": "Catalogue", "fields": {"next": "data/b.json"}})"},
                    {"data/b.json", R"({"asset": "Catalogue", "fields": {"next": "data/a.json"}})"}},
                   "data/b.json",
                   "/fields/next",
                   "reference cycle: data/a.json -> data/b.json -> data/a.json"},
        BrokenCase{"NumberBeyondADouble",
                   {{"templates/t.json", R"({"template": "t", "objects": [{"id": "r", "layer": 1e400}]})"}},
                   "templates/t.json",
                   "/objects/0/layer",
                   "(beyond the range of a double)"},
        BrokenCase{
            "FourHundredDigitInteger",
            {{"templates/t.json", Tmpl(R"({"class": "Brick", "size": )" + std::string(400, '7') + "}")}},
            "templates/t.json",
            "/objects/0/components/0/size",
            "(beyond the range of a double)"},
        BrokenCase{"NestedBeyondTheLimit",
                   {{"templates/t.json", "{\"template\": \"t\",\n \"objects\": " + std::string(64, '[') +
                                             std::string(64, ']') + "}"}},
                   "templates/t.json",
                   "",
                   "nested deeper than 64 levels of arrays and objects at line 2, column 76"},
        BrokenCase{
            "NestedAHundredThousandDeep",
            {{"data/x.json", R"({"asset": "Catalogue", "fields": {"next": )" + std::string(100000, '{')}},
            "data/x.json",
            "",
            "nested deeper than 64 levels"}),
    [](const auto& test) { return std::string(test.param.name); });

// Adds nothing to ContentTest. It gives the tests that aren't driven by the table a suite name of
// their own.
class Validate : public ContentTest {};

TEST_F(Validate, TheFixtureContentIsClean) {
    std::vector<ContentError> errors = Open().ValidateAll();
    // One failure per error, each with its full text, so a run shows everything that is wrong with
    // the fixture content and not just that the list wasn't empty.
    for (auto& e : errors) ADD_FAILURE() << e.Text();
    EXPECT_TRUE(Hooks().empty()) << "validation runs nothing";
}

// Of the four files, a is broken twice, b is sound in itself but refers to a, c is broken once and
// d is good. That makes three errors: two for a, none for b, one for c.
TEST_F(Validate, ListsEveryErrorOfEveryFileOnceAndCanStopAtTheFirstBrokenFile) {
    // Two separate faults in one component: a wrong type and an unknown field. Both must be
    // reported, so reading has to go on after the first.
    Write("templates/a.json", Tmpl(R"({"class": "Brick", "size": "x", "colour": 1})"));
    Write("templates/b.json", Tmpl(R"({"class": "Probe", "object": "templates/a.json"})"));
    Write("templates/c.json", Tmpl(R"({"class": "Nope"})"));
    // The good file among the broken ones. It is written last, but any of the Write calls would
    // have given the same folder.
    auto dir = Write("templates/d.json", Tmpl(R"({"class": "Brick"})"));
    ContentStore& s = Open(dir);
    // b fails because a does; a's two errors are listed once, not again for b.
    ASSERT_EQ(s.Template("templates/b.json"), nullptr);
    // The request for b has already run into the faults of a. The full validation must still list
    // them, and must not list them a second time when it comes to a itself.
    std::vector<ContentError> errors = s.ValidateAll();
    ASSERT_EQ(errors.size(), 3u);
    // The errors of a file come in the order of its text: size stands before colour in a.json,
    // although colour would be first by alphabet.
    EXPECT_EQ(errors[0].path, "/objects/0/components/0/size");
    EXPECT_EQ(errors[1].path, "/objects/0/components/0/colour");
    EXPECT_EQ(errors[2].file, "templates/c.json");
    // Broken neighbours don't spoil a good file: d can still be had after validation has failed
    // for others in the same folder.
    EXPECT_NE(s.Template("templates/d.json"), nullptr);

    // With true, validation ends after the first broken file, not after the first error. Both
    // errors of a.json are therefore still expected, and the one of c.json is not.
    std::vector<ContentError> first = Open(dir).ValidateAll(true);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].file, "templates/a.json");
}

// Builds three files that a plain read couldn't deal with: a FIFO, a link to an endless device and
// a file one byte over the size limit. A store that did open the first two would hang this test
// instead of failing it.
TEST_F(Validate, FilesThatCantBeReadSafelyAreErrorsAndNeverRead) {
    // A FIFO would block a plain read for ever, /dev/zero would never end; both are reported
    // where they are found and where they are referenced.
    auto dir = Write("templates/t.json", Tmpl(R"({"class": "Probe", "object": "templates/fifo.json"})"));
    // Needs the templates folder, which exists because a file has been written into it before.
    // Without the FIFO the reference in t.json would be to a missing file, a different error, so a
    // failure to create it ends the test.
    ASSERT_EQ(::mkfifo((dir / "templates/fifo.json").c_str(), 0600), 0);
    // The target comes first and the link second. This overload throws if the link can't be made,
    // which also ends the test.
    std::filesystem::create_symlink("/dev/zero", dir / "templates/zero.json");
    Write("templates/huge.json", "{}");
    // 8 << 20 is 8388608 bytes, exactly 8 MiB, so the file is one byte over, and 8388609 is the
    // size the expected text quotes. The two bytes written before are valid JSON, so the size is
    // the first thing to object to.
    std::filesystem::resize_file(dir / "templates/huge.json", (std::size_t{8} << 20) + 1);  // sparse
    ContentStore& s = Open(dir);
    // Asks for the link directly before validating. Its error must still appear once, and in its
    // usual place, in the list below.
    EXPECT_EQ(s.Template("templates/zero.json"), nullptr);
    std::vector<ContentError> errors = s.ValidateAll();
    std::vector<std::string> texts;
    for (const ContentError& e : errors) texts.push_back(e.Text());
    // Comparing whole texts fixes the number, wording and order of the errors together. The order
    // is by file name: zero.json was asked for first and huge.json was made last, yet they come
    // third and second. t.json has no entry although it refers to the FIFO, and no entry has a
    // JSON pointer, since the fault is in the file and not at a place inside it.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "templates/fifo.json: the file is not a regular file (a FIFO)",
                         "templates/huge.json: the file is larger than the limit of 8 MiB (8388609 bytes)",
                         "templates/zero.json: the file is a link that leads out of the content folder (to "
                         "\"/dev/zero\"): content files are read inside it only",
                     }));
}

// A folder that isn't there must not look like an empty one: with no files to check, an empty
// error list would read as valid content. The path is fixed, so the test relies on the machine
// having no such folder.
TEST_F(Validate, AMissingFolderIsAnError) {
    std::vector<ContentError> errors = Open("/nonexistent/content").ValidateAll();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "the content folder doesn't exist");
}

}  // namespace
}  // namespace contenttest
