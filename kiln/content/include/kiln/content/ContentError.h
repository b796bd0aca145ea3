#pragma once
/// `ContentError`: one thing wrong in a content file, and where.

#include <string>

namespace kiln {

struct ContentError {
    std::string file;  ///< relative to the content folder: "templates/producer.json"
    std::string
        path;  ///< JSON pointer inside the file: "/objects/3/components/1/duration"; "" for the whole file
    std::string message;  ///< what was expected and what was found: "expected float, got string \"fast\""

    /// "templates/producer.json: /objects/3/components/1/duration: expected float, got string \"fast\""
    std::string Text() const;
};

}  // namespace kiln
