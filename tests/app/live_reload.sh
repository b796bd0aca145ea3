#!/usr/bin/env bash
# A level file edited while the game runs headless with --watch: a valid edit restarts the level
# with the character in place, a broken one is refused with its file and field, and the game
# goes on and stops cleanly.
# Usage: live_reload.sh BRICKWORKS CONTENT_DIR WORK_DIR
set -euo pipefail
binary=$1 content=$2 work=$3
rm -rf "$work" && mkdir -p "$work/save"
cp -r "$content" "$work/content"
level="$work/content/levels/BrickYard.json"

"$binary" --headless --watch --content-dir "$work/content" --save-dir "$work/save" >"$work/log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Waits up to 60 s for a log line matching the pattern.
wait_for() {
  for _ in $(seq 600); do
    grep -Eq "$1" "$work/log" && return 0
    sleep 0.1
  done
  echo "FAIL: no log line matching '$1':"; cat "$work/log"; exit 1
}

wait_for "Watching .* for changes \(inotify\)"
wait_for "LevelMode: level 1 built"
sed -i 's/"duration": 1.5/"duration": 0.5/' "$level"
wait_for "Reloaded levels/BrickYard.json .*the level \(levels/BrickYard.json\) restarted with the character where it stood"
echo "ok   a valid edit restarts the level with the character in place"

sed -i 's/"duration": 0.5/"duration": "fast"/' "$level"
wait_for "levels/BrickYard.json: /objects/3/overrides/0/duration: expected float, got string \"fast\""
wait_for "Not reloaded: levels/BrickYard.json has 1 error\(s\)"
echo "ok   a broken edit is refused, naming the file and the field"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || { echo "FAIL: exit $status"; cat "$work/log"; exit 1; }
grep -q "Stopped after" "$work/log" || { echo "FAIL: the run did not stop cleanly"; cat "$work/log"; exit 1; }
echo "ok   the game went on and stopped cleanly"
rm -rf "$work"
