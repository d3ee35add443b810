#!/usr/bin/env bash
# Smoke run of brimvex_sprites on the dummy driver: both modes at a small
# count must finish, print their one result line and the scene's checksum.
# No timing is judged here.
#   bench/sprites-smoke.sh [build folder]        (default: build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build-test}/bench/brimvex_sprites
if [ ! -x "$program" ]; then
  echo "sprites-smoke: no $program (benchmarks off?); skipped"
  exit 0
fi
# 1,000 sprites after 30 warm-up and 100 measured frames.
expected="checksum_xy=9.494410e+05"
for mode in entity atlas; do
  err=$(mktemp)
  out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$program" --mode "$mode" 1000 100 2>"$err") || { cat "$err" >&2; rm -f "$err"; exit 1; }
  if ! grep -qx "# $expected" "$err" || ! grep -q '^# warmup_frames=30 ' "$err" ||
    ! grep -Eq '^N=1000 frames=100 ms_per_frame_median=[0-9.]+ ms_per_frame_p99=[0-9.]+ cpu_update_ns_per_sprite=[0-9.]+$' <<<"$out"; then
    echo "sprites-smoke: $mode mode printed:" >&2
    cat "$err" >&2
    echo "$out" >&2
    rm -f "$err"
    exit 1
  fi
  rm -f "$err"
  echo "sprites-smoke: $mode mode ok ($expected)"
done
