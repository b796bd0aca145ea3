#pragma once
/// `TriggerPairs`: which colliders touch, step by step, and the notices that follow.
///
/// Design note: the rules of trigger pairs.
/// - A pair is two colliders whose shapes overlap or touch (faces meeting count), at least one
///   of them a trigger, at least one of them belonging to a rigid body, not both to the same
///   body, on layers that interact (LayerMatrix), and neither on a body whose collision
///   detection is off. Two solids never make a pair.
/// - After each physics step the pairs found are compared with the last step's. A pair that
///   ended gives exit, a new pair enter, a pair that goes on stay (from its second step on).
/// - A collider that leaves physics (disabled, its object deactivated, destroyed — at the end
///   of the frame it was destroyed in, or before the next frame when destroyed between
///   frames) ends its pairs at once; their exits go out with the next step's notices, before
///   any other. The collider and its objects are kept in memory until then, so the other side
///   can still look at a destroyed one.
/// - Notices go out in this order: exits of colliders that left, exits, enters, stays; within
///   each group by the colliders' creation order. Each notice goes to side A, then side B; a
///   side is the components of the collider's object, then those of its body's object when
///   that is another object. Only enabled components on active objects receive it, checked
///   as each is called, so a hook that disables another component is seen at once.
/// - Every enter is followed, sooner or later, by exactly one exit for the same pair.
/// - Notices are delivered from the frame loop after Bullet has finished; Bullet never calls
///   game code.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kiln {

class Collider;
class Object;

class TriggerPairs {
public:
    /// Takes this step's touching pairs (any order; duplicates allowed) and works out the
    /// notices that `Deliver` sends.
    void Update(std::vector<std::pair<Collider*, Collider*>>& touching);
    /// Sends the notices worked out by the last `Update`. Hooks may change anything; what they
    /// change shows in the next step's notices.
    void Deliver();

    /// `c` leaves physics: its pairs end now and their exits wait for the next notices.
    void Depart(Collider& c);
    /// Drops every pair of `c` without notices (the World is closing).
    void Forget(Collider& c);
    void Clear();

    bool Touching(const Collider& a, const Collider& b) const;
    void TouchingWith(const Collider& c, std::vector<Collider*>& out) const;
    std::size_t Count() const { return current.size(); }

private:
    struct Pair {
        Collider* a;  ///< the one made first
        Collider* b;
        std::uint64_t ka, kb;  ///< their instance ids, the sort key
    };
    enum class Kind { Enter, Stay, Exit };
    struct Notice {
        Kind kind;
        Collider* a;
        Collider* b;
    };
    struct Departure {
        Collider* a;
        Collider* b;
        std::vector<std::shared_ptr<const Object>> keep;
    };

    static Pair MakePair(Collider* x, Collider* y);
    static bool Less(const Pair& x, const Pair& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; }
    static void KeepAlive(Collider& c, std::vector<std::shared_ptr<const Object>>& keep);
    static void Send(Kind kind, Collider& side, Collider& other);

    std::vector<Pair> current;  ///< sorted
    std::vector<Pair> next;
    std::vector<Departure> departed;
    std::vector<Departure> delivering;
    std::vector<Notice> notices, sending, entered, stayed;
};

}  // namespace kiln
