#pragma once
/// SIGINT, SIGTERM and SIGHUP end a run the way closing the window does: the frame loop stops,
/// the World gets the quit notice and the game saves. The handler only sets a flag (all that is
/// safe inside a signal handler); the frame loops poll `StopForQuitSignal` once per frame. A second
/// signal of the same kind gets the default action, so a run that hangs can still be stopped.

namespace brickworks {

/// Installs the handlers. Call before the window opens: SDL leaves a handler that is already
/// installed alone instead of putting its own in.
void CatchQuitSignals();

/// Whether a quit signal has come (the first call that sees it logs which one).
bool StopForQuitSignal();

}  // namespace brickworks
