/*
 * Writes one edited field back into the content file its object came from, keeping the rest of the
 * text and its layout. The file is read afresh and parsed, the place is looked up from the
 * origin's path, and the value is spliced in by character spans. The class and the origin choose
 * the place: the object's transform, one of its components, or an override in a template copy. The
 * file is replaced once the whole new text is ready; the result is empty on success, else the
 * reason it failed.
 */
#include "kiln/content/ContentOrigin.h"

#include "kiln/content/detail/ContentFiles.h"
#include "kiln/content/detail/Json.h"
#include "kiln/content/detail/JsonText.h"
#include "kiln/core/FileRead.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace kiln {
namespace {

using detail::TextSpan;

// Dumping the name as a JSON value adds the quotes and escapes whatever inside it needs escaping.
std::string Quote(std::string_view s) {
    return detail::Json(std::string(s)).dump();
}

/// `text` with `key` of the object at `object` set to `value`: replaced or added.
std::string WithMember(const std::string& text, TextSpan object, std::string_view key,
                       std::string_view value) {
    // The span covers the value alone, with its end one past the last character. Setting b to 7 in
    // { "a": 1, "b": 20 } swaps just the 20 and keeps the spacing around it.
    for (const auto& [k, span] : detail::JsonMembers(text, object))
        if (k == key) return text.substr(0, span.begin) + std::string(value) + text.substr(span.end);
    return detail::WithMemberAdded(text, object, fmt::format("{}: {}", Quote(key), value));
}

// The characters between the quotes as they stand in the file. A missing key and a value that is
// not a string both give an empty result, which is how an override without a target matches an
// empty target below.
std::string StringMember(const std::string& text, TextSpan object, std::string_view key) {
    // The span includes both quotes: "ab" at 10 to 14 gives the 14 - 10 - 2 = 2 characters from 11
    // on.
    for (const auto& [k, span] : detail::JsonMembers(text, object))
        if (k == key && text[span.begin] == '"')
            return text.substr(span.begin + 1, span.end - span.begin - 2);
    return {};
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    // Written beside it and moved into place, so the game's watcher never reads half a file.
    std::filesystem::path temp = path;
    // The added suffix also changes the extension, so listings and watchers that look for .json
    // pass over the temporary file.
    temp += ".saving";
    {
        // The inner block closes the stream before the rename. Binary mode writes the line ends
        // just as they are in the text.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // A stream that failed to open fails here too, so one check covers opening and writing.
        if (!out.flush()) {
            error = fmt::format("can't write '{}'", temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = fmt::format("can't replace '{}': {}", path.string(), ec.message());
        // The message was formatted before this call, which overwrites ec.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

// The value text goes in verbatim, so it must already be JSON: a string value brings its own
// quotes. The class and field names are plain and get quoted here.
std::string SaveFieldToFile(const std::filesystem::path& contentDir, const ContentOrigin& origin,
                            std::string_view className, std::string_view field, std::string_view valueText) {
    const std::filesystem::path path = contentDir / origin.file;
    FileRead read = ReadWholeFile(path, detail::maxContentFileBytes);
    if (read.status != FileRead::Status::Read) return fmt::format("can't read {}", origin.file);
    const std::string& text = read.text;
    // The file may have been edited since it was loaded: the spans below need valid JSON.
    if (detail::JsonParse parsed = detail::ParseJson(text); !parsed.ok)
        return fmt::format("{} can't be saved into now (edited since it was loaded?): {}", origin.file,
                           parsed.message);
    std::optional<TextSpan> entry = detail::FindJsonValue(text, origin.entry);
    if (!entry || text[entry->begin] != '{')
        return fmt::format("{} has no object at {} any more (edited since it was loaded?)", origin.file,
                           origin.entry);

    std::string out;
    if (className == "Transform") {
        if (origin.inCopy && !origin.target.empty())
            return "the pose of an object inside a template copy is its template's: edit that file";
        // The root of a copy (empty target) gets this far, as its pose is kept in the entry that
        // places the copy.
        std::optional<TextSpan> transform = detail::FindJsonValue(text, origin.entry + "/transform");
        if (transform && text[transform->begin] == '{')
            out = WithMember(text, *transform, field, valueText);
        else
            out = detail::WithMemberAdded(
                text, *entry, fmt::format("\"transform\": {{ {}: {} }}", Quote(field), valueText));
    } else if (origin.component >= 0) {
        // The index was noted at load time. If a component was since inserted or removed before
        // it, the same index names another one, so the class is checked before anything is
        // changed.
        std::optional<TextSpan> component =
            detail::FindJsonValue(text, fmt::format("{}/components/{}", origin.entry, origin.component));
        if (!component || text[component->begin] != '{' ||
            StringMember(text, *component, "class") != className)
            return fmt::format("{}: {}/components/{} is no longer a {}", origin.file, origin.entry,
                               origin.component, className);
        out = WithMember(text, *component, field, valueText);
    } else if (origin.inCopy) {
        // The override of this class (and target) when the copy has one, else a new one.
        std::optional<TextSpan> overrides = detail::FindJsonValue(text, origin.entry + "/overrides");
        // The loop doesn't stop at the first fit: when several overrides match, the last one is
        // edited.
        std::optional<TextSpan> match;
        if (overrides && text[overrides->begin] == '[')
            for (TextSpan o : detail::JsonElements(text, *overrides))
                if (text[o.begin] == '{' && StringMember(text, o, "class") == className &&
                    StringMember(text, o, "target") == origin.target)
                    match = o;
        // An empty target is left out of the new override, and the search above reads a missing
        // target as empty, so the next save finds this override instead of adding a second.
        std::string target =
            origin.target.empty() ? "" : fmt::format("\"target\": {}, ", Quote(origin.target));
        std::string added =
            fmt::format("{{ {}\"class\": {}, {}: {} }}", target, Quote(className), Quote(field), valueText);
        if (match)
            out = WithMember(text, *match, field, valueText);
        else if (overrides && text[overrides->begin] == '[')
            out = detail::WithElementAdded(text, *overrides, added);
        else
            out = detail::WithMemberAdded(text, *entry, fmt::format("\"overrides\": [ {} ]", added));
    } else {
        return fmt::format(
            "the {} is not listed in {} (added as another's requirement): list it there to save it",
            className, origin.file);
    }
    std::string error;
    if (!WriteFile(path, out, error)) return error;
    return {};
}

}  // namespace kiln
