/*
 * Numbers objects from 1 upwards across the process; a copy gets its own new number.
 */
#include "kiln/core/Object.h"

namespace kiln {
namespace {
std::uint64_t NextInstanceId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object() : instanceId(NextInstanceId()) {}
Object::Object(const Object&) : std::enable_shared_from_this<Object>(), instanceId(NextInstanceId()) {}

}  // namespace kiln
