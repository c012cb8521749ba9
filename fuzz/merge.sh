#!/usr/bin/env bash
# Adds to the committed seeds of one target what a run of scripts/fuzz found that adds coverage:
# fuzz/merge.sh TARGET [MAX_BYTES]. Only inputs of at most MAX_BYTES (default 256) are looked at,
# so the seeds stay small; the shipped files already seeded stay.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || [ ! -d "fuzz/corpus/$1" ]; then
  echo "usage: fuzz/merge.sh TARGET [MAX_BYTES] (targets: $(ls fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
fi
target="$1" max="${2:-256}"
found="build/fuzz/corpus/$target"
[ -d "$found" ] || { echo "fuzz/merge.sh: nothing found yet in $found (run scripts/fuzz $target first)" >&2; exit 1; }
small="$(mktemp -d)"
trap 'rm -rf "$small"' EXIT
find "$found" -type f -size "-$((max + 1))c" -exec cp {} "$small/" \;
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
before=$(ls "fuzz/corpus/$target" | wc -l)
"build/fuzz/fuzz/fuzz_$target" -merge=1 -timeout=10 -rss_limit_mb=2048 "fuzz/corpus/$target" "$small" >/dev/null 2>&1
echo "merge: $target: $before -> $(ls "fuzz/corpus/$target" | wc -l) files, $(du -sk "fuzz/corpus/$target" | cut -f1) KB"
