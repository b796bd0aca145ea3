#pragma once
/// `SortingLayerName`: the name of the sorting layer a renderer draws in (one of
/// `RenderSystem::sortingLayers`; a name not in the list draws in the first layer, as any
/// name does before the list has it). It reads and compares as the text it was given. Almost
/// every renderer draws in "Default", which takes no memory beyond the pointer: every live
/// brick has a renderer, and a `std::string` would be 32 bytes in each. Another name is kept
/// in its own string.

#include <memory>
#include <string>
#include <string_view>

namespace kiln {

class SortingLayerName {
public:
    static constexpr std::string_view DefaultName = "Default";

    SortingLayerName() = default;
    SortingLayerName(std::string_view name) { *this = name; }
    SortingLayerName(const char* name) : SortingLayerName(std::string_view(name)) {}
    SortingLayerName(const SortingLayerName& o) : SortingLayerName(o.View()) {}
    SortingLayerName(SortingLayerName&&) noexcept = default;
    SortingLayerName& operator=(const SortingLayerName& o) { return *this = o.View(); }
    SortingLayerName& operator=(SortingLayerName&&) noexcept = default;
    SortingLayerName& operator=(std::string_view name) {
        other = name == DefaultName ? nullptr : std::make_unique<const std::string>(name);
        return *this;
    }
    SortingLayerName& operator=(const char* name) { return *this = std::string_view(name); }

    std::string_view View() const { return other ? std::string_view(*other) : DefaultName; }
    operator std::string_view() const { return View(); }
    friend bool operator==(const SortingLayerName& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const SortingLayerName& a, const char* b) { return a.View() == b; }

private:
    std::unique_ptr<const std::string> other;  ///< none: "Default"
};

}  // namespace kiln
