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
};
