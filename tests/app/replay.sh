#!/bin/sh
# Record a headless auto-played run, replay it, and compare the state hashes; then check that a
# replay on changed content, or with another seed or level, is refused with the reason.
# Usage: replay.sh BRICKWORKS CONTENT_DIR WORK_DIR
set -u
app=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

"$app" --headless --autoplay --levels 2 --seed 9 --level 1 --record "$work/run.rec" >"$work/record.out" 2>"$work/record.log" ||
  fail "the recorded run failed: $(tail -3 "$work/record.log")"
recorded=$(grep '^state hash' "$work/record.out") || fail "the recorded run printed no state hash"
grep -q "^level 2, template 1 .*, done; " "$work/record.out" || fail "the bot did not finish level 2"

"$app" --headless --replay "$work/run.rec" >"$work/replay.out" 2>"$work/replay.log" || fail "the replay failed"
replayed=$(grep '^state hash' "$work/replay.out") || fail "the replay printed no state hash"
[ "$recorded" = "$replayed" ] || fail "recorded '$recorded' but replayed '$replayed'"

refused() {  # refused PATTERN ARGS...
  pattern=$1; shift
  if "$app" --headless "$@" >"$work/refused.out" 2>"$work/refused.log"; then fail "accepted: $*"; fi
  grep -q "$pattern" "$work/refused.log" || fail "no '$pattern' for $*: $(cat "$work/refused.log")"
}
refused "recorded with seed 9, not the --seed 4 given" --replay "$work/run.rec" --seed 4
refused "recorded from level 1, not the --level 3 given" --replay "$work/run.rec" --level 3
cp -r "$content" "$work/content"
echo '{"asset": "Material", "fields": {"color": "#ffffffff"}}' > "$work/content/materials/Wall.json"
refused "it was recorded on content .* but the content in" --replay "$work/run.rec" --content-dir "$work/content"
{ head -n 6 "$work/run.rec"; echo "frame 0.0166666675 0 0"; } > "$work/damaged.rec"
refused "damaged.rec:7: expected 'frame STEP X Y Z" --replay "$work/damaged.rec"
# The recording is written as the run goes: a run killed half way keeps what it played, and
# that part replays.
"$app" --headless --autoplay --seconds 100000 --level 1 --record "$work/killed.rec" >/dev/null 2>&1 &
run=$!
for _ in $(seq 100); do
  [ "$(grep -c '^frame' "$work/killed.rec" 2>/dev/null)" -ge 600 ] && break
  sleep 0.1
done
kill -9 "$run"
wait "$run" 2>/dev/null
frames=$(grep -c '^frame' "$work/killed.rec")
[ "$frames" -ge 600 ] || fail "a killed run's recording holds $frames frames"
"$app" --headless --replay "$work/killed.rec" >"$work/killed.out" 2>"$work/killed.log" ||
  fail "the killed run's recording does not replay: $(tail -3 "$work/killed.log")"
grep -q "Replay: [0-9]* frames played, the whole recording" "$work/killed.log" ||
  fail "the killed run's recording did not play to its end: $(tail -3 "$work/killed.log")"
# A recording that can't grow (a full disk; here a file size limit) stops where it was, says so
# at once, ends the run with an error, and what it holds replays.
if (ulimit -f 16; trap '' XFSZ; "$app" --headless --frames 2000 --level 1 --record "$work/full.rec" \
     --save-dir "$work/save" >/dev/null 2>"$work/full.log"); then
  fail "a recording that could not be written ended the run with success"
fi
grep -q "can't write '.*full.rec': File too large (after [0-9]* frames)" "$work/full.log" ||
  fail "no reason for the recording that could not grow: $(grep -i record "$work/full.log")"
"$app" --headless --replay "$work/full.rec" >/dev/null 2>"$work/full-replay.log" ||
  fail "the cut-off recording does not replay: $(tail -3 "$work/full-replay.log")"
grep -q "frames played, the whole recording" "$work/full-replay.log" ||
  fail "the cut-off recording did not play to its end: $(tail -3 "$work/full-replay.log")"
echo "replays match: $replayed"
