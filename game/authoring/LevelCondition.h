#pragma once

#include <string>

#include "kiln/core/Component.h"

/// `LevelCondition`: one thing a level asks of the player before it is done (a quota of
/// bricks delivered, later a construct complete or customers served). A `LevelFlow` lists its
/// conditions; each kind derives from this and answers from what it watches.
class LevelCondition : public kiln::Component {
    KILN_ABSTRACT(LevelCondition, kiln::Component)
public:
    /// Whether the condition holds now; once met, a condition stays met.
    virtual bool IsMet() const = 0;
    /// How far it is, for the log and for anyone showing it ("4/6 bricks on 'DropOff'").
    virtual std::string Progress() const = 0;
    /// What is still missing, as a player reads it on the failed panel ("2 of 3 customers
    /// served"); the progress line unless a kind says it better.
    virtual std::string Shortfall() const { return Progress(); }

    /// How far it is in numbers, for the HUD's goal strip: `done` of `total` `unit`
    /// ("7/12 bricks"). Tallies of one unit are added up there.
    struct Tally {
        int done = 0;
        int total = 1;
        std::string unit = "goals";
    };
    /// One goal, met or not, unless a kind counts better.
    virtual Tally Count() const { return {IsMet() ? 1 : 0, 1, "goals"}; }
};
