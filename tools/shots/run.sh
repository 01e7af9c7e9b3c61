#!/bin/sh
# Writes the fixed set of screenshots into one folder: make shots (OUT=build/shots).
set -e
game=${1:-build/release/src/app/hayrush}
out=${2:-build/shots}
here=$(dirname "$0")
mkdir -p "$out"
shot() {  # name, seconds, script
    "$game" --scene 1 --screenshot "$out/$1.png" --frames $(($2 * 60)) --script "$here/$3.json"
}
shot menu 3 menu
shot driving 4 driving
shot cutting 6 cutting
shot fire 9 fire
shot smoke 12 fire
shot coinsale 10 coinsale
echo "screenshots in $out"
