#pragma once
/// Builds a scene file for `World::LoadSceneAsync`, a slice of objects per frame: first every
/// object is made, then every component's fields are read, a fixed number of objects per
/// slice, so the load's progress is the share of those steps done.

#include "kiln/content/detail/ContentFiles.h"
#include "kiln/content/detail/ObjectFileBuilder.h"
#include "kiln/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace kiln::detail {

class SceneFileBuilder final : public SceneBuilder {
public:
    /// `files` may go before the load ends (the store was destroyed): the load then fails.
    SceneFileBuilder(std::weak_ptr<ContentFiles> from, std::string sceneKey)
        : files(std::move(from)), key(std::move(sceneKey)) {}

    float BuildSome(Scene& scene) override;

private:
    std::weak_ptr<ContentFiles> files;
    std::string key;
    std::shared_ptr<const Json> document;
    std::vector<ContentError> own;
    std::unique_ptr<ErrorSink> sink;
    std::unique_ptr<ObjectFileBuilder> builder;
    std::size_t done = 0;  ///< steps taken: Create for each object, then Fill for each
};

}  // namespace kiln::detail
