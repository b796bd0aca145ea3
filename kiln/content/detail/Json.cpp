/*
 * Parses content text into a document, or into one message with its place, and supplies the text
 * helpers that error messages are built from. ParseJson first checks the nesting on the raw text,
 * then runs one Scan, which passes the parser's events to a document builder while a stack of
 * levels mirrors the open arrays and objects. That stack gives the JSON pointer of a duplicate key
 * or of a number that is too large. The document is handed over only when no check failed.
 */
#include "kiln/content/detail/Json.h"

#include "kiln/core/EscapedText.h"
#include "kiln/core/JsonNesting.h"

#include <fmt/format.h>
#include <set>
#include <utility>
#include <vector>

namespace kiln::detail {
namespace {

// Where the parser is, so a duplicate key can be named by its JSON pointer.
struct Level {
    bool array = false;
    // The element being read or expected next; used only when `array` is true.
    std::size_t index = 0;
    std::string key;
    // The keys met so far in this one object, so the same key in a sibling or nested object is no
    // duplicate.
    std::set<std::string, std::less<>> keys;
};

std::string PathOf(const std::vector<Level>& levels) {
    std::string path;
    for (const Level& l : levels) path += l.array ? PointerStep(l.index) : PointerStep(l.key);
    return path;
}

// Does nothing inside an object, where the next key moves the position, or at the top level.
void NextElement(std::vector<Level>& levels) {
    if (!levels.empty() && levels.back().array) ++levels.back().index;
}

/// One pass over the text that builds the document and follows where it is: it finds the
/// first duplicate key and the first error, each with its place. (The parser's own callback
/// form looks through the whole enclosing array after every object, which is quadratic in a
/// long array.)
struct Scan : nlohmann::json_sax<Json> {
    explicit Scan(Json& into) : dom(into, false) {}

    nlohmann::detail::json_sax_dom_parser<Json> dom;
    std::vector<Level> levels;
    std::string duplicatePath, duplicateKey;
    bool failed = false;
    bool syntax = false;  ///< a syntax error (else a number beyond a double)
    std::size_t errorByte = 0;
    std::string errorText;
    std::string errorPath;

    // The index moves on only after a value is complete, so an error inside a value still names
    // that value: in [1, 1e400] the 1 moves it to 1 and the error is at "/1".
    bool Value(bool built) {
        NextElement(levels);
        return built;
    }
    bool null() override { return Value(dom.null()); }
    bool boolean(bool b) override { return Value(dom.boolean(b)); }
    bool number_integer(number_integer_t n) override { return Value(dom.number_integer(n)); }
    bool number_unsigned(number_unsigned_t n) override { return Value(dom.number_unsigned(n)); }
    bool number_float(number_float_t n, const string_t& s) override { return Value(dom.number_float(n, s)); }
    bool string(string_t& s) override { return Value(dom.string(s)); }
    bool binary(binary_t& b) override { return Value(dom.binary(b)); }
    bool start_object(std::size_t n) override {
        levels.emplace_back();
        return dom.start_object(n);
    }
    bool key(string_t& k) override {
        Level& l = levels.back();
        // Stored before the duplicate test, so PathOf ends in this key: the second "b" in {"a":
        // {"b": 1, "b": 2}} gives "/a/b".
        l.key = k;
        if (!l.keys.insert(l.key).second && duplicatePath.empty() && duplicateKey.empty()) {
            duplicatePath = PathOf(levels);
            duplicateKey = l.key;
        }
        return dom.key(k);
    }
    bool end_object() override { return End(dom.end_object()); }
    bool start_array(std::size_t n) override {
        levels.emplace_back();
        levels.back().array = true;
        return dom.start_array(n);
    }
    bool end_array() override { return End(dom.end_array()); }
    bool End(bool built) {
        // The closed level goes first, so that the step counts it as one finished element of the
        // array around it.
        levels.pop_back();
        NextElement(levels);
        return built;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        failed = true;
        syntax = dynamic_cast<const nlohmann::detail::parse_error*>(&e) != nullptr;
        errorByte = position;
        errorText = e.what();
        // Taken now, while the stack still shows the containers open at the error; returning false
        // then stops the parser.
        errorPath = PathOf(levels);
        return false;
    }
};

}  // namespace

JsonParse ParseJson(const std::string& text) {
    JsonParse result;
    if (auto deep = FindNestingBeyond(text, maxContentNesting)) {
        TextPosition at = PositionOf(text, *deep);
        result.message =
            fmt::format("nested deeper than {} levels of arrays and objects at line {}, column {}",
                        maxContentNesting, at.line, at.column);
        return result;
    }
    Json document;
    Scan scan(document);
    Json::sax_parse(text, &scan);
    if (scan.failed && scan.syntax) {
        // The parser counts the bytes it has read, so an error at byte 5 is at offset 4; the test
        // for 0 keeps the subtraction from wrapping round.
        TextPosition at = PositionOf(text, scan.errorByte > 0 ? scan.errorByte - 1 : 0);
        // Keep the parser's own explanation, without its prefix and position.
        std::string what = scan.errorText;
        std::string detail = what;
        // The search text has a space, so it skips the "parse_error" in the bracketed prefix. If
        // either part is not found, the whole text is kept.
        if (auto found = what.find("parse error"); found != std::string::npos)
            if (auto colon = what.find(": ", found); colon != std::string::npos)
                detail = what.substr(colon + 2);
        result.message = fmt::format("malformed JSON at line {}, column {}: {}", at.line, at.column, detail);
        return result;
    }
    if (scan.failed) {
        // A number too large for a double ("1e400", 400 digits): the value being read is the
        // one after the last key or array element seen.
        std::string what = scan.errorText;
        if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        result.path = scan.errorPath;
        result.message = fmt::format("{} (beyond the range of a double)", what);
        return result;
    }
    // Checked after the errors above, since a duplicate doesn't stop the scan: a later syntax
    // error is reported in its place.
    if (!scan.duplicateKey.empty() || !scan.duplicatePath.empty()) {
        result.path = scan.duplicatePath;
        result.message = "duplicate key " + Quoted(scan.duplicateKey) + " (the file gives it twice)";
        return result;
    }
    result.document = std::move(document);
    result.ok = true;
    return result;
}

std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            const std::string& s = v.get_ref<const std::string&>();
            // A string over 40 bytes is cut to 37 plus three dots, 40 in all, which keeps messages
            // short.
            return "string " + Quoted(s.size() > 40 ? s.substr(0, 37) + "..." : s);
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "number " + v.dump();
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return fmt::format("an array of {}", v.size());
        default: return "an unreadable value";
    }
}

// Escapes in one pass, so the '~' of an added escape is not escaped again: "a/b~c" gives
// "/a~1b~0c".
std::string PointerStep(std::string_view key) {
    std::string s = "/";
    for (char c : key) {
        if (c == '~')
            s += "~0";
        else if (c == '/')
            s += "~1";
        else
            s += c;
    }
    return s;
}

std::string PointerStep(std::size_t index) {
    return "/" + std::to_string(index);
}

// The text is escaped before the quotes go round it, so the outer quotes are not escaped
// themselves.
std::string Quoted(std::string_view text) {
    return "\"" + EscapedText(text) + "\"";
}

}  // namespace kiln::detail
