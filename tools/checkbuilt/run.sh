#!/bin/sh
# run.sh BUILD_DIR SOURCE_DIR: what the build makes for the game to load lies in BUILD_DIR/built
# (never in the source tree) and the game's own target depends on every file of it, so building
# only the game (`make run`) makes them all.
set -e
build=$1
source=$2
cd "$build"
status=0
# Every file the build writes, by the path ninja gives it (relative inside the build folder).
outputs=$(ninja -t targets all | grep -v ': phony$' | sed 's/: [^:]*$//')
in_source=$(printf '%s\n' "$outputs" | grep "^$source/" | grep -v "^$build/" || true)
if [ -n "$in_source" ]; then
    printf 'the build writes into the source tree:\n%s\n' "$in_source"
    status=1
fi
# Everything the game's target needs, following explicit, implicit and order-only inputs.
seen=$(mktemp)
trap 'rm -f "$seen"' EXIT
frontier=src/app/hayrush
echo "$frontier" >"$seen"
while [ -n "$frontier" ]; do
    # shellcheck disable=SC2086
    found=$(ninja -t query $frontier 2>/dev/null | awk '
        /^[^ ]/ { inputs = 0; next }
        /^  input:/ { inputs = 1; next }
        /^  outputs:/ { inputs = 0; next }
        inputs { sub(/^ +(\|\| |\| )?/, ""); print }' | sort -u)
    frontier=$(printf '%s\n' "$found" | grep -vxF -f "$seen" || true)
    [ -n "$frontier" ] && printf '%s\n' "$frontier" >>"$seen"
done
made=$(find built -type f 2>/dev/null | sort)
for kind in sounds fonts navmesh; do
    if ! printf '%s\n' "$made" | grep -q "^built/$kind/"; then
        echo "nothing in $build/built/$kind: the build makes no $kind there"
        status=1
    fi
done
for file in $made; do
    case $file in *.part) continue ;; esac
    # A folder of files one step bakes together is stood for by that step's stamp.
    stamp=$(dirname "$file")/baked.stamp
    if ! grep -qxF "$file" "$seen" && ! grep -qxF "$stamp" "$seen"; then
        echo "$file: the game loads it, but building the game does not make it"
        status=1
    fi
done
exit $status
