#pragma once

#include "game/bricks/BrickDB.h"

#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"

/// The game's shared settings, reached as `Main::Instance()->Variables()`.
class Variables : public kiln::Asset {
    KILN_OBJECT(Variables, kiln::Asset)
public:
    /// The brick catalogue; the converting machines look their output templates up in it. Any
    /// other kind of asset here is a content error.
    kiln::Ref<BrickDB> brickDB;

    void Reflect(kiln::FieldVisitor& v) override;
};
