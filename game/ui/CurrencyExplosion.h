#pragma once

#include <cstdint>

#include "kiln/anim/ParticleSystem.h"
#include "kiln/core/Component.h"
#include "kiln/core/Ref.h"
#include "kiln/core/SceneObject.h"

/// `CurrencyExplosion`: a burst of coin particles, on the root of the burst template beside
/// its particle system. The template's particle system brings the coins to the counter and
/// ends them there; `Init` sets how many come out.
class CurrencyExplosion : public kiln::Component {
    KILN_OBJECT(CurrencyExplosion, kiln::Component)
    KILN_REQUIRES(kiln::ParticleSystem)
public:
    std::int32_t value = 1;  ///< coins per particle

    void Reflect(kiln::FieldVisitor& v) override;

    /// Emits `count` coins over the particle system's cycle: a steady (count + 2) / duration
    /// particles per second, never more than `count` alive at once.
    void Init(int count);
    /// The collisions of this burst's particles with `go` in the collision notice being
    /// delivered now.
    int GetCollisionEvents(const kiln::SceneObject& go) const;
    /// No longer emitting, and no coin left alive.
    bool Done() const;
    int Value() const { return value; }

private:
    kiln::Ref<kiln::ParticleSystem> particleSystem;
};
