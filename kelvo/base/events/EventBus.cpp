/*
 * Turns an exception caught from a handler into one log line, rethrowing it here because an
 * exception_ptr can be inspected only by catching it again.
 */
#include "kelvo/base/events/EventBus.h"

#include "kelvo/base/core/TypeName.h"
#include "kiln/core/Log.h"

namespace Kelvo::Events {

void EventBus::ReportFailure(const std::type_info& eventType, std::exception_ptr failure) {
    std::string what;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an exception that is not a std::exception";
    }
    kiln::Log::Error("A handler of event {} failed: {}", Kelvo::Base::FullTypeName(eventType), what);
}

}  // namespace Kelvo::Events
