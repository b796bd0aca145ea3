#include "kiln/content/detail/ErrorSink.h"

#include "kiln/core/Log.h"

namespace kiln::detail {

void ErrorSink::Add(std::string path, std::string message) {
    ContentError e{file, std::move(path), std::move(message)};
    Log::Error("{}", e.Text());
    own.push_back(e);
    all.push_back(std::move(e));
    ++count;
}

}  // namespace kiln::detail
