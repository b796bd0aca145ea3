#pragma once
/// `Broadphase`: Bullet's broadphase, counting its proxies by their filter group and mask, so a test for
/// anything near that can pair with a box can answer no at once where nothing in Bullet could
/// pair with it at all (bricks in a yard where no trigger of a body or simulated body is).

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace kiln::detail {

class Broadphase : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* user,
                                   int group, int mask, btDispatcher* dispatcher) override {
        Count(group, mask, +1);
        return btDbvtBroadphase::createProxy(lo, hi, shapeType, user, group, mask, dispatcher);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        Count(proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask, -1);
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    /// Whether any proxy could pair with one of `group` and `mask`, wherever it is.
    bool AnyCanPair(int group, int mask) const {
        for (const Filter& f : filters)
            if (f.count > 0 && (f.group & mask) && (group & f.mask)) return true;
        return false;
    }

private:
    struct Filter {
        int group, mask;
        std::int64_t count;
    };
    void Count(int group, int mask, int by) {
        for (Filter& f : filters)
            if (f.group == group && f.mask == mask) {
                f.count += by;
                return;
            }
        filters.push_back({group, mask, by});
    }
    /// A handful: the filters are the broadphase groups' (resting solid, trigger, body, ...).
    std::vector<Filter> filters;
};

}  // namespace kiln::detail
