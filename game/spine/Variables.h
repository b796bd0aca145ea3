#pragma once

#include "kiln/content/Fields.h"
#include "kiln/core/Object.h"
#include "kiln/core/Ref.h"

/// The game's shared settings, reached as `Main::Instance()->Variables()`.
class Variables : public kiln::Asset {
    KILN_OBJECT(Variables, kiln::Asset)
public:
    /// The brick catalogue. Named as a plain asset until the catalogue class exists; its users
    /// narrow it to the catalogue.
    kiln::Ref<kiln::Asset> brickDB;

    void Reflect(kiln::FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("brickDB", brickDB);
    }
};
