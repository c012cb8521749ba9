#!/usr/bin/env bash
# Rebuilds the committed seed corpora from the shipped files: copies them into a scratch folder,
# then keeps only the inputs that add coverage (libFuzzer's -merge=1) in fuzz/corpus/<target>/.
# Needs the release build (its rasterised art and a store the game wrote) and the fuzz build.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzbin=build/fuzz/fuzz
built=build/release/assets
raw="$(mktemp -d)"
trap 'rm -rf "$raw"' EXIT

# Copies each file given into $raw/<target>, prefixed with a byte when the target reads one first.
seed() {
  local target="$1" prefix="$2"; shift 2
  mkdir -p "$raw/$target"
  local f n
  n=$(ls "$raw/$target" | wc -l)
  for f in "$@"; do
    n=$((n + 1))
    if [ -n "$prefix" ]; then
      { printf "$prefix"; cat "$f"; } > "$raw/$target/$n"
    else
      cp "$f" "$raw/$target/$n"
    fi
  done
}

seed scene "" assets/scenes/*.json assets/prefabs/*/*.json
seed level "" assets/levels/*/*.json
seed vocabulary "" assets/locales/*.json
seed skeleton "" assets/skeletons/*.json
seed script "" tests/levels/*/*.jsonl
seed anim '\x00' assets/anim/[!A-Z]*.json
seed anim '\x01' assets/anim/*.controller.json
# config: the kind byte is the file's place in fuzz_config.cpp's list.
kind=0
for name in art fonts localization physics sounds; do
  seed config "\\x0$kind" "$built/config/$name.json"
  kind=$((kind + 1))
done
# images: the shipped art, the smallest ones (the loader's paths are the same for every size).
mapfile -t art < <(ls -S -r "$built"/art/*.png | head -n 40)
seed image '\x02' "${art[@]}"
# stores: one the game wrote after a won level, and an empty file.
store="$(mktemp -d)"
build/release/filch --headless --data-dir "$store" --level Mode0:1 \
  --script "tests/levels/Mode0/Level 1.win.jsonl" >/dev/null 2>&1 || true
: > "$store/empty"
seed store "" "$store"/prefs.sqlite "$store/empty"
rm -rf "$store"

# The shipped files first, then what earlier runs found (fuzz/merge.sh) where it still adds coverage.
found="$(mktemp -d)"
trap 'rm -rf "$raw" "$found"' EXIT
for dir in "$raw"/*; do
  target="$(basename "$dir")"
  out="fuzz/corpus/$target"
  mkdir -p "$out" && rm -rf "${found:?}/$target" && mv "$out" "$found/$target" && mkdir -p "$out"
  "$fuzzbin/fuzz_$target" -merge=1 "$out" "$dir" >/dev/null 2>&1
  "$fuzzbin/fuzz_$target" -merge=1 "$out" "$found/$target" >/dev/null 2>&1
  echo "seed: $target: $(ls "$out" | wc -l) files, $(du -sk "$out" | cut -f1) KB"
done
