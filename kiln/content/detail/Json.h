#pragma once
/// JSON text for content files: parsing with positions and duplicate-key checks, and the
/// short descriptions of values that error messages quote.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kiln::detail {

/// Keeps the authored key order, so errors come in the order of the file.
using Json = nlohmann::ordered_json;

struct JsonParse {
    Json document;
    bool ok = false;
    std::string path;  ///< JSON pointer of a duplicate key; "" for syntax errors
    std::string message;  ///< "malformed JSON at line 3, column 7: ..." or "duplicate key \"x\""
};

/// How deep arrays and objects may nest in a content file (the real content needs under 10).
inline constexpr std::size_t maxContentNesting = 64;

/// Parses `text`; a syntax error or nesting deeper than `maxContentNesting` names its line and column,
/// a number beyond the range of a double names its JSON pointer, and a key given twice in one
/// object is an error too (the second would silently win).
JsonParse ParseJson(const std::string& text);

/// "string \"fast\"", "number 3.5", "true", "null", "an object", "an array of 2".
std::string Describe(const Json& value);

/// One JSON pointer step: "/" followed by `key` with "~" and "/" escaped.
std::string PointerStep(std::string_view key);
std::string PointerStep(std::size_t index);

/// `"text"` in double quotes, for messages.
std::string Quoted(std::string_view text);

}  // namespace kiln::detail
