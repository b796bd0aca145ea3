#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP end a run like closing the window: the game saves and exits with 0,
# headless and windowed (through SDL's offscreen driver, no X server needed).
# Usage: quit_signals.sh BRICKWORKS WORK_DIR
set -euo pipefail
binary=$1 work=$2
failures=0

for mode in headless windowed; do
  for signal in INT TERM HUP; do
    rm -rf "$work" && mkdir -p "$work"
    if [ "$mode" = headless ]; then
      "$binary" --headless --save-dir "$work" >"$work/log" 2>&1 &
    else
      SDL_VIDEODRIVER=offscreen "$binary" --save-dir "$work" >"$work/log" 2>&1 &
    fi
    pid=$!
    # Wait until the level is built (so there is something to save), at most 60 s.
    for _ in $(seq 600); do
      grep -q "LevelMode: level 1 built" "$work/log" && break
      sleep 0.1
    done
    kill -"$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    if [ "$status" -eq 0 ] && grep -q "Got SIG$signal: saving and stopping" "$work/log" &&
       grep -q "level 1 saved to '$work/savegame.json'" "$work/log" && [ -s "$work/savegame.json" ]; then
      echo "ok   SIG$signal $mode"
    else
      echo "FAIL SIG$signal $mode (exit $status):"; cat "$work/log"; failures=$((failures + 1))
    fi
  done
done

rm -rf "$work"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
