/*
 * Turns each step's touching colliders into enter, stay and exit notices by comparing them with
 * the pairs kept in `current`. `Update` works the notices out and `Deliver` then sends them.
 * `Depart` moves a collider's pairs from `current` to `departed`, whose shared pointers pass to
 * `delivering` at the next `Update` and are let go at the end of `Deliver`. `current` stays sorted
 * by instance ids, which both the merge and the lookup in `Touching` rely on.
 */
#include "kiln/physics/TriggerPairs.h"

#include <algorithm>

#include "kiln/core/SceneObject.h"
#include "kiln/physics/Collider.h"
#include "kiln/physics/RigidBody.h"

namespace kiln {

TriggerPairs::Pair TriggerPairs::MakePair(Collider* x, Collider* y) {
    // The lower id goes first, so ids (7, 3) and (3, 7) both give the pair (3, 7).
    if (y->InstanceId() < x->InstanceId()) std::swap(x, y);
    return {x, y, x->InstanceId(), y->InstanceId()};
}

void TriggerPairs::Update(std::vector<std::pair<Collider*, Collider*>>& touching) {
    next.clear();
    for (auto& [x, y] : touching) next.push_back(MakePair(x, y));
    std::sort(next.begin(), next.end(), Less);
    // `unique` drops only neighbours that are equal, so the sort has to come first.
    next.erase(std::unique(next.begin(), next.end(),
                           [](const Pair& p, const Pair& q) { return p.a == q.a && p.b == q.b; }),
               next.end());

    notices.clear();
    // Moving the departures keeps their colliders alive until `Deliver` has sent the exits. A pair
    // that departed and touches again gives both an exit and an enter, as it is no longer in
    // `current`.
    delivering = std::move(departed);
    departed.clear();
    for (Departure& d : delivering) notices.push_back({Kind::Exit, d.a, d.b});
    // Merge the two sorted lists: only in the old one → exit, only in the new one → enter.
    std::size_t i = 0, j = 0;
    entered.clear();
    stayed.clear();
    while (i < current.size() || j < next.size()) {
        // With old pairs (1,2), (3,4) and new pairs (1,2), (2,5): (1,2) stays, (2,5) enters, then
        // the new list is used up and (3,4) exits. The size tests come first so that neither index
        // reads past its end.
        if (j == next.size() || (i < current.size() && Less(current[i], next[j]))) {
            notices.push_back({Kind::Exit, current[i].a, current[i].b});
            ++i;
        } else if (i == current.size() || Less(next[j], current[i])) {
            entered.push_back({Kind::Enter, next[j].a, next[j].b});
            ++j;
        } else {
            stayed.push_back({Kind::Stay, next[j].a, next[j].b});
            ++i;
            ++j;
        }
    }
    notices.insert(notices.end(), entered.begin(), entered.end());
    notices.insert(notices.end(), stayed.begin(), stayed.end());
    std::swap(current, next);
}

void TriggerPairs::Send(Kind kind, Collider& side, Collider& other) {
    auto deliver = [&](SceneObject& object) {
        // Hooks may add components: index, and re-read the list each time.
        const auto& components = object.Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->IsActiveAndEnabled()) continue;
            switch (kind) {
                case Kind::Enter: c->OnTriggerEnter(other); break;
                case Kind::Stay: c->OnTriggerStay(other); break;
                case Kind::Exit: c->OnTriggerExit(other); break;
            }
        }
    };
    SceneObject& own = side.Owner();
    deliver(own);
    // A body on the collider's own object is skipped, or its components would hear the same notice
    // twice.
    if (RigidBody* body = side.AttachedRigidBody(); body && &body->Owner() != &own) deliver(body->Owner());
}

void TriggerPairs::Deliver() {
    // A hook may depart colliders, which edits `current` and `departed`, never this list.
    sending.swap(notices);
    notices.clear();
    for (const Notice& n : sending) {
        Send(n.kind, *n.a, *n.b);
        Send(n.kind, *n.b, *n.a);
    }
    sending.clear();
    delivering.clear();  // the departed colliders may go now
}

void TriggerPairs::KeepAlive(Collider& c, std::vector<std::shared_ptr<const Object>>& keep) {
    // The other side's hooks may walk from the collider up its objects: keep the whole chain.
    keep.push_back(c.shared_from_this());
    for (SceneObject* o = &c.Owner(); o; o = o->Parent()) keep.push_back(o->shared_from_this());
}

void TriggerPairs::Depart(Collider& c) {
    // Exits already waiting whose other side is `c` must keep `c` too.
    for (Departure& d : departed)
        if (d.a == &c || d.b == &c) KeepAlive(c, d.keep);
    auto ends = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    for (const Pair& p : current) {
        if (!ends(p)) continue;
        Departure d{p.a, p.b, {}};
        KeepAlive(*p.a, d.keep);
        KeepAlive(*p.b, d.keep);
        departed.push_back(std::move(d));
    }
    // Erasing keeps the order of the remaining pairs, so `current` needs no new sort.
    std::erase_if(current, ends);
}

// Compares addresses alone and takes no shared pointers, unlike `Depart`.
void TriggerPairs::Forget(Collider& c) {
    auto has = [&](const auto& p) { return p.a == &c || p.b == &c; };
    std::erase_if(current, has);
    std::erase_if(departed, has);
    std::erase_if(delivering, has);
    std::erase_if(notices, has);
}

void TriggerPairs::Clear() {
    current.clear();
    next.clear();
    departed.clear();
    delivering.clear();
    notices.clear();
    sending.clear();
}

bool TriggerPairs::Touching(const Collider& a, const Collider& b) const {
    Pair key = MakePair(const_cast<Collider*>(&a), const_cast<Collider*>(&b));
    auto it = std::lower_bound(current.begin(), current.end(), key, Less);
    // `lower_bound` gives the first pair not below the key, which may be a different pair.
    return it != current.end() && it->a == key.a && it->b == key.b;
}

void TriggerPairs::TouchingWith(const Collider& c, std::vector<Collider*>& out) const {
    // Results are appended in id order: for id 5, the pairs (1,5), (3,5), (5,8) give 1, 3, 8.
    for (const Pair& p : current) {
        if (p.a == &c)
            out.push_back(p.b);
        else if (p.b == &c)
            out.push_back(p.a);
    }
}

}  // namespace kiln
