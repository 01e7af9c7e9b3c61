#!/bin/sh
# The instructions of the three frames after a load against the same frames of steady play, as
# callgrind counts them (startup_bench's FirstFramesWork), for the levels given: one flat result
# OUT/first-frames-work-N.json each. Skipped, with a word, where valgrind is missing.
set -e
build=$1
out=$2
shift 2
if ! command -v valgrind >/dev/null; then
    echo "first-frames: no valgrind here (scripts/setup.sh installs it); not counted"
    exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for level in "$@"; do
    echo "== first frames after loading level $level, counted by callgrind"
    rm -f "$tmp"/cg.out*
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$tmp/cg.out" \
        "$build/bench/startup/startup_bench" --benchmark_filter="^FirstFramesWork/scene:$level/" >"$tmp/log" 2>&1 ||
        { cat "$tmp/log"; exit 1; }
    awk '/^desc: Trigger: Client Request: /{ phase = $NF } /^summary:/{ n[phase] += $2 }
         END {
           if (!n["steady"]) { print "first-frames: no steady frames counted" > "/dev/stderr"; exit 1 }
           printf "{\"first_instructions\": %d, \"steady_instructions\": %d, \"first_over_steady\": %.4f}\n",
                  n["first"], n["steady"], n["first"] / n["steady"]
         }' "$tmp"/cg.out.* | tee "$out/first-frames-work-$level.json"
done
