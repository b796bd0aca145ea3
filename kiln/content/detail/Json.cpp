#include "kiln/content/detail/Json.h"

#include "kiln/core/EscapedText.h"
#include "kiln/core/JsonNesting.h"

#include <fmt/format.h>
#include <set>
#include <vector>

namespace kiln::detail {
namespace {

// Where the parser is, so a duplicate key can be named by its JSON pointer.
struct Level {
    bool array = false;
    std::size_t index = 0;
    std::string key;
    std::set<std::string, std::less<>> keys;
};

std::string PathOf(const std::vector<Level>& levels) {
    std::string path;
    for (const Level& l : levels) path += l.array ? PointerStep(l.index) : PointerStep(l.key);
    return path;
}

void NextElement(std::vector<Level>& levels) {
    if (!levels.empty() && levels.back().array) ++levels.back().index;
}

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
    std::vector<Level> levels;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start: levels.emplace_back(); break;
            case Json::parse_event_t::array_start:
                levels.emplace_back();
                levels.back().array = true;
                break;
            case Json::parse_event_t::key: {
                Level& l = levels.back();
                l.key = parsed.get<std::string>();
                if (!l.keys.insert(l.key).second && result.message.empty()) {
                    result.path = PathOf(levels);
                    result.message = "duplicate key " + Quoted(l.key) + " (the file gives it twice)";
                }
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                levels.pop_back();
                NextElement(levels);
                break;
            case Json::parse_event_t::value: NextElement(levels); break;
        }
        return true;
    };
    try {
        result.document = Json::parse(text, callback);
    } catch (const Json::parse_error& e) {
        TextPosition at = PositionOf(text, e.byte > 0 ? e.byte - 1 : 0);
        // Keep the parser's own explanation, without its prefix and position.
        std::string what = e.what();
        std::string detail = what;
        if (auto found = what.find("parse error"); found != std::string::npos)
            if (auto colon = what.find(": ", found); colon != std::string::npos)
                detail = what.substr(colon + 2);
        result.path.clear();
        result.message = fmt::format("malformed JSON at line {}, column {}: {}", at.line, at.column, detail);
        return result;
    } catch (const Json::exception& e) {
        // A number too large for a double ("1e400", 400 digits): the parser gives no position,
        // but the value being read is the one after the last key or array element seen.
        std::string what = e.what();
        if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        result.path = PathOf(levels);
        result.message = fmt::format("{} (beyond the range of a double)", what);
        return result;
    }
    result.ok = result.message.empty();
    return result;
}

std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            const std::string& s = v.get_ref<const std::string&>();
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

std::string Quoted(std::string_view text) {
    return "\"" + EscapedText(text) + "\"";
}

}  // namespace kiln::detail
