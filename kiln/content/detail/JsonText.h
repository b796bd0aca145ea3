#pragma once
/// Where values sit in the text of a JSON file, so that one value can be replaced (or one
/// member added) without writing the rest of the file anew: its layout, spacing and key order
/// stay as the author left them. The text must be valid JSON (the store has read it).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiln::detail {

struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;  ///< one past the value's last character
};

/// The span of the value at JSON pointer `pointer` ("" is the whole document), or nullopt.
std::optional<TextSpan> FindJsonValue(std::string_view text, std::string_view pointer);

/// The keys of the object at `span`, with their value spans, in file order.
std::vector<std::pair<std::string, TextSpan>> JsonMembers(std::string_view text, TextSpan object);
/// The element spans of the array at `span`.
std::vector<TextSpan> JsonElements(std::string_view text, TextSpan array);

/// `text` with `member` (`"key": value`) added as the object's last member, on the line of the
/// member before it.
std::string WithMemberAdded(std::string_view text, TextSpan object, std::string_view member);
/// `text` with `element` added as the array's last element.
std::string WithElementAdded(std::string_view text, TextSpan array, std::string_view element);

}  // namespace kiln::detail
