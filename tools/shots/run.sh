#!/bin/sh
# Writes the fixed set of screenshots into one folder: make shots (OUT=build/shots).
# The win, passenger and lose runs are the level tests' own scripts and this folder's.
set -e
game=${1:-build/release/src/app/hayrush}
out=${2:-build/shots}
here=$(dirname "$0")
tests=$here/../../tests
mkdir -p "$out"
# The scripted shots drive over the wide meadow the level tests' scripts were written for.
meadow=$tests/data/meadow.json
shot() {  # name, frames at 60 a second, script
    "$game" --scene-file "$meadow" --as-index 1 --screenshot "$out/$1.png" --frames "$2" --script "$3"
}
win=$tests/levelflow/data/win-level1.json
shot menu 180 "$here/menu.json"
shot shop 360 "$here/shop.json"
shot paused 360 "$here/pause.json"
shot driving 276 "$win"
# Two frames in a row of steady driving straight ahead: every frame moves.
shot motion-a 600 "$win"
shot motion-b 601 "$win"
shot cutting 360 "$here/cutting.json"
shot full-cargo 540 "$win"
shot unloading 800 "$win"
shot coin-sale 1014 "$win"
shot gate-paying 1362 "$win"
shot level-complete 1854 "$win"
shot pickup 1062 "$tests/vehicle/data/passengers-level1.json"
shot fire 756 "$here/lose.json"
shot smoke 860 "$here/lose.json"
shot explosion 900 "$here/lose.json"
shot level-failed 1236 "$here/lose.json"
# The guidance: the hand before the first drag, the arrow to the barn with a full trailer and
# to the gate once the cash covers it, the ring filling while the tractor stands in fire.
shot hint-steer 200 "$here/play.json"
shot arrow-barn 560 "$win"
shot arrow-gate 1060 "$win"
shot fire-warning 732 "$here/lose.json"
# Every level at the start of play, once the HUD is in: the framing that shows the yard.
for n in $(seq 1 20); do
    "$game" --scene "$n" --screenshot "$out/level$(printf %02d "$n").png" --frames 215 --script "$here/play.json"
done
echo "screenshots in $out"
