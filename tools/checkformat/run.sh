#!/usr/bin/env bash
# Checks (or with --fix, applies) the repository's .clang-format on every C++ file of ours.
# Usage: run.sh [--fix] [source dir]
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
root="${1:-$(dirname "$0")/../..}"
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | grep -v '^third_party/')
else
  mapfile -t files < <(find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null)
fi
if [ "$fix" = 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  grep 'error:' <<<"$out" | cut -d: -f1,2 | sort -u | head -40
  echo "checkformat: these lines differ from .clang-format; run 'make format'"
  exit 1
fi
