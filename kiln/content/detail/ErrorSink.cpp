#include "kiln/content/detail/ErrorSink.h"

#include "kiln/core/Log.h"

#include <fmt/format.h>

namespace kiln::detail {

// Counts every error but lists and logs only a file's first 100: the 101st becomes a closing line
// with no path, and later ones only raise the count.
void ErrorSink::Add(std::string path, std::string message) {
    ++count;
    if (own.size() > maxErrorsListedPerFile) return;
    if (own.size() == maxErrorsListedPerFile) {
        path.clear();
        message =
            fmt::format("more errors in this file are not listed (the first {} are)", maxErrorsListedPerFile);
    }
    ContentError e{file, std::move(path), std::move(message)};
    Log::Error("{}", e.Text());
    own.push_back(e);
    all.push_back(std::move(e));
}

}  // namespace kiln::detail
