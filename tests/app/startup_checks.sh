#!/usr/bin/env bash
# Content that is well formed file by file but that the game can't start with: --validate and
# start-up both refuse it and say what is missing. Each case breaks a copy of the real content.
# Usage: startup_checks.sh BRICKWORKS CONTENT_DIR WORK_DIR
set -euo pipefail
binary=$1 content=$2 work=$3
failures=0

check() {  # check NAME EXPECTED-LOG-FRAGMENT EDIT-COMMAND...
  local name=$1 expected=$2
  shift 2
  rm -rf "$work" && mkdir -p "$work" && cp -r "$content" "$work/content"
  (cd "$work/content" && "$@")
  for mode in --validate "--headless --frames 300"; do
    # shellcheck disable=SC2086
    if "$binary" $mode --content-dir "$work/content" --save-dir "$work/save" >"$work/log" 2>&1; then
      echo "FAIL $name ($mode): accepted"; failures=$((failures + 1))
    elif ! grep -qF -- "$expected" "$work/log"; then
      echo "FAIL $name ($mode): no '$expected' in:"; cat "$work/log"; failures=$((failures + 1))
    else
      echo "ok   $name ($mode)"
    fi
  done
}

check "no game scene" 'scenes/Main.json: scene "Main" has no file in the content folder' \
  rm scenes/Main.json
check "no loading scene" 'scenes/Loading.json: scene "Loading" has no file in the content folder' \
  rm scenes/Loading.json
check "empty level list" "LevelGenerator 'LevelGenerator' lists no levels" \
  sh -c 'echo "{\"asset\": \"LevelGenerator\", \"fields\": {\"levels\": []}}" > data/LevelGenerator.json'
check "a level entry naming nothing" "\"levels\"[1] names no level template" \
  sh -c 'echo "{\"asset\": \"LevelGenerator\", \"fields\": {\"levels\": [\"levels/BrickYard.json\", null]}}" > data/LevelGenerator.json'
check "no SaveGameManager" "scenes/Main.json: no SaveGameManager component" \
  sed -i 's/{ "class": "SaveGameManager" }\(, \)\?//' scenes/Main.json
check "no loader in the loading scene" "scenes/Loading.json: no LoadScene component" \
  sed -i 's/{ "class": "LoadScene", "barFill": "#barFill" }//' scenes/Loading.json

rm -rf "$work"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
