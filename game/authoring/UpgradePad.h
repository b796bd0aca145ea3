#pragma once

#include <string>
#include <vector>

#include "kiln/anim/ParticleSystem.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/SceneObject.h"
#include "kiln/render/TextRenderer.h"

/// `UpgradePad`: a square on a level's ground that opens something for coins. While the player
/// stands still on it (within `size`, centred on the pad), coins go from the coin bank into it at
/// `coinsPerSecond` — shown as `coinFlow`'s coins flying from the counter's place on screen
/// to the pad — and `label` counts the price down. Once `price` is paid it switches on
/// `opens` (a second producer, a machine, a helper) and off `closes` (a wall for a shortcut),
/// and switches itself off. What it has been paid is kept by `Upgrades` under the level's name
/// and the pad's, so a pad paid in part keeps its coins, and a paid pad is open each time its
/// level is built.
class UpgradePad : public kiln::Component {
    KILN_OBJECT(UpgradePad, kiln::Component)
public:
    int price = 20;  ///< coins; at least 1
    float coinsPerSecond = 20;  ///< above 0
    kiln::Vec2 size{2, 2};  ///< the square stood on (x, z), world units
    std::vector<kiln::Ref<kiln::SceneObject>> opens;
    std::vector<kiln::Ref<kiln::SceneObject>> closes;
    kiln::Ref<kiln::TextRenderer> label;
    kiln::Ref<kiln::ParticleSystem> coinFlow;  ///< optional

    void Reflect(kiln::FieldVisitor& v) override;
    std::string FieldProblem() const override;

    int Paid() const { return paid; }
    int Left() const { return price - paid; }
    bool IsOpen() const { return paid >= price; }
    /// Whether the player's character stands within the pad's square.
    bool PlayerOn() const;
    /// "<level>/<pad>": the key its payments are saved under.
    std::string Key() const;

protected:
    void Start() override;
    void Update() override;

private:
    void Open(bool now);
    void ShowLeft();
    void FlowFromCounter(bool paying);

    int paid = 0;
    double owed = 0;  ///< coins due this far but not yet a whole coin
};
