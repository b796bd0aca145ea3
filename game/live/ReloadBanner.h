#pragma once
/// `ReloadBanner`: a red strip across the top of the screen listing what is wrong with content
/// that was changed on disk and not taken in, so a level author sees the file, the place in it
/// and the fault without looking at the log. Built in code on its own canvas, drawn over every
/// other canvas, kept across scene loads; hidden until there is something to show.

#include "kiln/content/ContentError.h"
#include "kiln/core/Ref.h"

#include <string>
#include <vector>

namespace kiln {
class SceneObject;
class Text;
class World;
}  // namespace kiln

namespace game {

class ReloadBanner {
public:
    /// Lines of errors shown; the banner says how many more there are.
    static constexpr std::size_t MaxLines = 6;

    explicit ReloadBanner(kiln::World& world);
    ~ReloadBanner();
    ReloadBanner(const ReloadBanner&) = delete;
    ReloadBanner& operator=(const ReloadBanner&) = delete;

    /// Shows `errors` (at least one) under a heading saying the game goes on as it was.
    void Show(const std::vector<kiln::ContentError>& errors);
    void Hide();
    bool Shown() const;
    /// The text shown (empty while hidden).
    const std::string& ShownText() const { return shown; }

private:
    kiln::World& world;
    kiln::Ref<kiln::SceneObject> root;
    kiln::Ref<kiln::Text> text;
    std::string shown;
};

}  // namespace game
