#pragma once
/// Reads JSON values into reflected fields: every field kind, references through a
/// `RefSource`, and wired events bound to the handlers of a `ClassRegistry`. Each problem adds
/// one error (file, JSON pointer, what was expected) and reading goes on with the next value,
/// so one pass finds all the problems of a file. Fields not given keep their C++ defaults.

#include "kiln/content/ClassRegistry.h"
#include "kiln/content/Fields.h"
#include "kiln/content/detail/ErrorSink.h"
#include "kiln/content/detail/FieldList.h"
#include "kiln/content/detail/Json.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kiln::detail {

class FieldReader {
public:
    FieldReader(ErrorSink& sink, const ClassRegistry& classes, RefSource& refSource)
        : errors(sink), registry(classes), refs(refSource) {}

    /// Reads the members of the JSON object `j` into the fields `target` declares; keys in
    /// `reserved` belong to the caller. Returns false when anything was wrong.
    bool ReadFields(const Json& j, Object& target, const std::string& path,
                    std::initializer_list<std::string_view> reserved = {});

    /// Reads one value of any field kind into `value`.
    bool ReadValue(const Json& j, void* value, const FieldType& type, const std::string& path);

    /// Reads a reference text (or null) to an object that `accepts` takes. An object named
    /// where a component is wanted gives that object's first accepted component.
    bool ReadReference(const Json& j, const std::string& path, bool (*accepts)(const Object*),
                       const char* className, Object*& out);

    /// Adds an error at `path`.
    void Error(const std::string& path, std::string message) { errors.Add(path, std::move(message)); }

    /// A number as a float; an error when it is beyond the float range.
    bool ReadFloat(const Json& j, float& out, const std::string& path);

private:
    bool ReadMembers(const Json& j, std::vector<FieldEntry>& fields, std::string_view owner,
                     const std::string& path, std::initializer_list<std::string_view> reserved);
    bool ReadEvent(const Json& j, void* value, const FieldType& type, const std::string& path);
    bool ReadResponse(const Json& r, void* value, const FieldType& type, const std::string& path);
    bool ReadNumbers(const Json& j, float* out, std::size_t n, const FieldType& type,
                     const std::string& path);
    bool Expected(const FieldType& type, const Json& got, const std::string& path);

    ErrorSink& errors;
    const ClassRegistry& registry;
    RefSource& refs;
};

/// What a field of `type` accepts, for messages: "float", "vector3 [x, y, z]", ...
std::string ExpectedText(const FieldType& type);

/// "object 'Spawn'", "a Producer component", "a BrickCatalogue asset".
std::string DescribeObject(const Object& o);

}  // namespace kiln::detail
