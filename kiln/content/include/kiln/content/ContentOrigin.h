#pragma once
/// `ContentOrigin`: where a template's object or component is written in its content file, so
/// that a value edited in the running game can be written back there (`SaveFieldToFile`).

#include <filesystem>
#include <string>
#include <string_view>

namespace kiln {

struct ContentOrigin {
    std::string file;  ///< "levels/BrickYard.json"
    std::string entry;  ///< JSON pointer of the object's entry: "/objects/3"
    /// A component listed in the entry's "components": its index there; -1 for the object
    /// itself, or a component that came with a template copy or was added as a requirement.
    int component = -1;
    /// The entry is a template copy ("template"): edits of what it copied are its "overrides".
    bool inCopy = false;
    /// Inside a copy: the id, in the copied template, of the object edited ("" for the root).
    std::string target;
};

/// Writes `valueText` (content JSON) as field `field` of a `className` component at `origin`,
/// into the file below `contentDir`, changing nothing else of the file's text: a value given
/// there is replaced, a field not given is added as the last member of its entry (a template
/// copy's override for the class, added when there is none). The Transform's "position",
/// "rotation" and "scale" go into the entry's "transform". Returns "" when written, else why
/// not (the file is then untouched).
std::string SaveFieldToFile(const std::filesystem::path& contentDir, const ContentOrigin& origin,
                            std::string_view className, std::string_view field, std::string_view valueText);

}  // namespace kiln
