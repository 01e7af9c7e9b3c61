#!/bin/sh
# make bench: every benchmark program, then the field workload at the sizes the targets name,
# then the first frames after a load counted by callgrind, each result kept as JSON in OUT;
# then the page in Chromium (bench/page/page.bench.mjs) when it is built; last, the table of
# targets (bench/targets.json) against them.
# CORE=N pins every run to one core; PAGE_CORES=A,B pins the page's renderer to core A and the
# rest of Chromium to core B.
set -e
build=${1:-build/release}
out=${2:-$build/bench-results}
here=$(dirname "$0")
mkdir -p "$out"
pin=""
if [ -n "$CORE" ]; then pin="taskset -c $CORE"; fi
for b in "$build"/bench/*/*_bench; do
    name=$(basename "$b" _bench)
    [ "$name" = field ] && continue  # not a Google Benchmark program: run at its sizes below
    echo "== $b"
    $pin "$b" --benchmark_out="$out/$name.json" --benchmark_out_format=json
done
# The whole tick again with every recycled block from the heap, so pooling's gain is measured.
echo "== tick without pooling"
HR_POOLING=0 $pin "$build/bench/tick/tick_bench" --benchmark_out="$out/tick-nopool.json" --benchmark_out_format=json
field() {  # result name, settings
    name=$1
    shift
    echo "== field $*"
    $pin "$build/bench/field/field_bench" "$@" | tee "$out/$name.json"
}
field field-10000-tweens patches=10000 tweens=5000
field field-10000 patches=10000 tweens=0
field field-10000-tweens-phases patches=10000 tweens=5000 phases=1
field field-40000-tweens patches=40000 tweens=5000
field field-160000-tweens patches=160000 tweens=5000
# Linear scaling: the time a patch takes at 160,000 patches against 40,000, without tweens.
field field-40000 patches=40000 tweens=0
field field-160000 patches=160000 tweens=0
jq -n --slurpfile small "$out/field-40000.json" --slurpfile large "$out/field-160000.json" '
  def per_patch($r): $r.frame_mean_us * 1000 / $r.patches;
  {ns_per_patch_40000: per_patch($small[0]), ns_per_patch_160000: per_patch($large[0]),
   ratio: (per_patch($large[0]) / per_patch($small[0]))}' >"$out/field-linear.json"
sh "$here/first-frames.sh" "$build" "$out" 1 11
# The page is measured as `make web` left it; building it is not this script's to do.
page=${PAGE_DIR:-$here/../build/web/page}
rm -f "$out/page.json"
failed=0
if [ ! -f "$page/index.html" ]; then
    echo "== page: skipped, $page is not built (make web builds it)"
elif [ ! -d "$here/../web/test/node_modules/playwright-core" ]; then
    echo "== page: skipped, web/test has no playwright-core (npm ci in web/test, as make web-test does)"
else
    echo "== page"
    pagepin=""
    if [ -n "$PAGE_CORES" ]; then pagepin="taskset -c $PAGE_CORES"; fi
    $pagepin node "$here/page/page.bench.mjs" "$page" --out "$out/page.json" ${PAGE_CORES:+--cores "$PAGE_CORES"} || failed=1
fi
sh "$here/table.sh" "$here/targets.json" "$out"
exit $failed
