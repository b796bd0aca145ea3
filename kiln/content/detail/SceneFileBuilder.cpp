/*
 * Turns a scene file into objects over repeated calls: the first parses and checks it, then a step
 * counter kept between calls advances until errors collected on the way decide the result.
 */
#include "kiln/content/detail/SceneFileBuilder.h"

#include "kiln/core/Log.h"

namespace kiln::detail {

float SceneFileBuilder::BuildSome(Scene& scene) {
    std::shared_ptr<ContentFiles> f = files.lock();
    if (!f) {
        Log::Error("Scene '{}' can't be built: its content store is gone", scene.Name());
        return -1;
    }
    if (!builder) {
        ContentFile& file = f->Entry(key);
        if (!f->Parse(file)) return -1;  // the reason is logged
        if (file.kind != FileKind::Scene) {
            ErrorSink s = f->SinkFor(file);
            s.Add("", "expected a scene file ({\"scene\": ...}), this is a template or data asset");
            return -1;
        }
        // Shared ownership keeps the JSON alive between slices, as the builder holds only a
        // reference to it.
        document = file.document;
        sink = std::make_unique<ErrorSink>(key, own, f->allErrors);
        builder = std::make_unique<ObjectFileBuilder>(*f, file, *document, scene, *sink);
        if (!builder->Prepare()) return -1;
    }
    const std::size_t n = builder->Count();
    const std::size_t total = 2 * n;
    // At least one step per call, so a slice size of 0 can't stall the load.
    std::size_t budget = std::max<std::size_t>(f->objectsPerSlice, 1);
    for (; budget > 0 && done < total; --budget, ++done) {
        // With 3 objects and a slice of 4, the first call runs Create 0 to 2 and Fill 0, returning
        // 4/6; the next runs Fill 1 and 2.
        if (done < n)
            builder->Create(done);
        else
            builder->Fill(done - n);
    }
    if (done < total) return static_cast<float>(done) / static_cast<float>(total);
    return builder->Failed() ? -1.0f : 1.0f;
}

}  // namespace kiln::detail
