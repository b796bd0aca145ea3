#pragma once
/// The busy yard built from the real game: the game booted headless on its own content, its
/// first level emptied, then `grid` × `grid` producer templates (a brick every 0.1 s, output
/// stacks of 50 in two columns) 6 units apart, in blocks of 10 × 10 with 20 real chop machines
/// in front of each block, and a feeder and a sink that move bricks the way the player's
/// hand-over does. Physics, triggers and the frame run exactly as in the game.

#include "bench/busy-yard/YardCounts.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace busyyard {

struct GameYardParts;

class GameYard {
public:
    /// Boots the game on `contentDir` with its save file in `saveDir`; nothing is built when
    /// booting fails (`Ready` says so, the log says why). `grid` is a multiple of 10.
    GameYard(const std::filesystem::path& contentDir, const std::filesystem::path& saveDir, int grid);
    ~GameYard();
    bool Ready() const;

    /// One frame of 1/60 s, as the headless game runs it.
    void RunFrame();
    /// Bricks alive in the yard, and how many producers and machines it holds.
    YardCounts Counts() const;
    /// Notes where every brick is; `BricksMovedSinceNoted` then counts those whose place,
    /// turn or size changed since (a brick made in between counts as moved).
    void NoteBrickPoses();
    std::size_t BricksMovedSinceNoted() const;

private:
    std::unique_ptr<GameYardParts> parts;
};

}  // namespace busyyard
