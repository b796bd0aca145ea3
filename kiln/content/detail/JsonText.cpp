/*
 * Finds and edits values in JSON text by character position, without building a document, so that
 * an edit only inserts characters. Walk steps through one container and ValueEnd passes over one
 * value; they call each other, so nested values are skipped by recursion. FindJsonValue follows a
 * pointer down one container at a time, using JsonMembers and JsonElements, and the span it
 * returns can be handed to WithMemberAdded or WithElementAdded. Spans are offsets into the text
 * they came from, so they have to be found again after an edit.
 */
#include "kiln/content/detail/JsonText.h"

#include <cctype>

namespace kiln::detail {
namespace {

std::size_t SkipSpace(std::string_view t, std::size_t i) {
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    return i;
}

std::size_t StringEnd(std::string_view t, std::size_t i) {  // i at the opening quote
    for (++i; i < t.size(); ++i) {
        // The character after a backslash is skipped, so an escaped quote doesn't end the string:
        // in "a\"b" the quote at 3 is passed and the result is 6.
        if (t[i] == '\\')
            ++i;
        else if (t[i] == '"')
            return i + 1;
    }
    return t.size();
}

std::size_t ValueEnd(std::string_view t, std::size_t i);

/// Calls `each` with every member (objects: key and value start) or element of the container
/// starting at `i`; returns one past its closing bracket.
template <class Each>
std::size_t Walk(std::string_view t, std::size_t i, Each&& each) {
    const bool object = t[i] == '{';
    const char close = object ? '}' : ']';
    i = SkipSpace(t, i + 1);
    while (i < t.size() && t[i] != close) {
        std::string key;
        if (object) {
            std::size_t keyEnd = StringEnd(t, i);
            // keyEnd is one past the closing quote, so both quotes are dropped: in {"a": 1} i is 1
            // and keyEnd 4, which leaves 4 - 1 - 2 = 1 character, a.
            key = std::string(t.substr(i + 1, keyEnd - i - 2));
            i = SkipSpace(t, keyEnd);
            i = SkipSpace(t, i + 1);  // the colon
        }
        std::size_t end = ValueEnd(t, i);
        each(key, TextSpan{i, end});
        i = SkipSpace(t, end);
        if (i < t.size() && t[i] == ',') i = SkipSpace(t, i + 1);
    }
    return i + 1;
}

std::size_t ValueEnd(std::string_view t, std::size_t i) {
    if (i >= t.size()) return i;
    if (t[i] == '"') return StringEnd(t, i);
    if (t[i] == '{' || t[i] == '[') return Walk(t, i, [](const std::string&, TextSpan) {});
    // Numbers, true, false and null have no closing mark, so they run up to a comma, a closing
    // bracket or white space.
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' &&
           !std::isspace(static_cast<unsigned char>(t[i])))
        ++i;
    return i;
}

/// "~1" is "/", "~0" is "~" in a pointer step.
std::string Unescape(std::string_view step) {
    std::string out;
    for (std::size_t i = 0; i < step.size(); ++i) {
        // One pass from left to right, so "~01" becomes "~1" and isn't decoded a second time into
        // "/".
        if (step[i] == '~' && i + 1 < step.size()) {
            out += step[i + 1] == '1' ? '/' : '~';
            ++i;
        } else {
            out += step[i];
        }
    }
    return out;
}

std::string Inserted(std::string_view text, TextSpan container, std::string_view item, bool empty) {
    // After the last item (or the opening bracket), so the closing bracket keeps its line.
    std::size_t close = container.end - 1;
    std::size_t at = close;
    while (at > container.begin + 1 && std::isspace(static_cast<unsigned char>(text[at - 1]))) --at;
    std::string out(text.substr(0, at));
    // With [1, 2 ] the insertion point moves back over the space to just after the 2, and adding 3
    // gives [1, 2, 3 ]; an empty {} becomes { "k": 1 }.
    out += empty ? " " : ", ";
    out += item;
    if (empty) out += " ";
    out += text.substr(at);
    return out;
}

}  // namespace

std::optional<TextSpan> FindJsonValue(std::string_view text, std::string_view pointer) {
    std::size_t begin = SkipSpace(text, 0);
    TextSpan span{begin, ValueEnd(text, begin)};
    while (!pointer.empty()) {
        if (pointer[0] != '/') return std::nullopt;
        std::size_t next = pointer.find('/', 1);
        std::string step =
            Unescape(pointer.substr(1, next == std::string_view::npos ? std::string_view::npos : next - 1));
        pointer = next == std::string_view::npos ? std::string_view() : pointer.substr(next);
        std::optional<TextSpan> found;
        if (text[span.begin] == '{') {
            for (const auto& [key, value] : JsonMembers(text, span))
                if (key == step) found = value;
        } else if (text[span.begin] == '[') {
            std::vector<TextSpan> elements = JsonElements(text, span);
            std::size_t index = 0;
            for (char c : step) {
                if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
                index = index * 10 + static_cast<std::size_t>(c - '0');
            }
            // An empty step leaves index at 0, so without the first test it would pick the first
            // element.
            if (!step.empty() && index < elements.size()) found = elements[index];
        }
        // Also the way out when steps remain but the value is a string, number, bool or null.
        if (!found) return std::nullopt;
        span = *found;
    }
    return span;
}

std::vector<std::pair<std::string, TextSpan>> JsonMembers(std::string_view text, TextSpan object) {
    std::vector<std::pair<std::string, TextSpan>> out;
    if (text[object.begin] != '{') return out;
    Walk(text, object.begin, [&](const std::string& key, TextSpan value) { out.emplace_back(key, value); });
    return out;
}

std::vector<TextSpan> JsonElements(std::string_view text, TextSpan array) {
    std::vector<TextSpan> out;
    if (text[array.begin] != '[') return out;
    Walk(text, array.begin, [&](const std::string&, TextSpan value) { out.push_back(value); });
    return out;
}

std::string WithMemberAdded(std::string_view text, TextSpan object, std::string_view member) {
    return Inserted(text, object, member, JsonMembers(text, object).empty());
}

std::string WithElementAdded(std::string_view text, TextSpan array, std::string_view element) {
    return Inserted(text, array, element, JsonElements(text, array).empty());
}

}  // namespace kiln::detail
