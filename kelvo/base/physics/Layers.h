#pragma once
/// `Layers`: the game's table of collision layers. Each entry holds the layer's NUMBER, not its
/// bit (`Brick` is 12, not 4096): `LayerMaskExtensions::Mask` turns an entry into its bit mask
/// and `ComponentExtensions::CompareLayer` compares it with an object's layer. Numbers 3, 6 to 8,
/// 11, 13 to 19, 21 to 29 and 31 have no entry.

#include <cstdint>

namespace Kelvo::Base {

struct Layers {
    static constexpr std::int32_t Default = 0;  ///< the runtime's default layer
    static constexpr std::int32_t TransparentFX = 1;
    static constexpr std::int32_t Ignore_Raycast = 2;  ///< left out of the default cast mask
    static constexpr std::int32_t Water = 4;
    static constexpr std::int32_t UI = 5;  ///< the user interface
    static constexpr std::int32_t CustomerSpot = 9;
    static constexpr std::int32_t Player = 10;
    static constexpr std::int32_t Brick = 12;  ///< what the player picks up from output stacks
    static constexpr std::int32_t MachineInventory = 20;
    static constexpr std::int32_t UiCoinCounter = 30;
};

}  // namespace Kelvo::Base
