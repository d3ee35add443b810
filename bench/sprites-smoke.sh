#!/usr/bin/env bash
# Smoke run of brimvex_sprites on the dummy driver: both modes at a small
# count must finish, print their one result line, the warm-up's frame count
# and the scene's checksum. No timing is judged here: the warm-up is a number
# of frames, so the checksum depends on the counts alone, however slow or
# busy the machine is.
#   bench/sprites-smoke.sh [build folder]        (default: build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build-test}/bench/brimvex_sprites
if [ ! -x "$program" ]; then
  echo "sprites-smoke: no $program (benchmarks off?); skipped"
  exit 0
fi
# mode, sprites, measured frames, warm-up frames (30, or fewer when fewer are
# measured), and the sum of x + y after warm-up and measured frames.
cases=(
  "entity 1000 100 30 9.494410e+05"
  "atlas 1000 100 30 9.494410e+05"
  "atlas 1000 10 10 9.560559e+05"
)
for row in "${cases[@]}"; do
  read -r mode n frames warmup checksum <<<"$row"
  expected="checksum_xy=$checksum"
  err=$(mktemp)
  out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$program" --mode "$mode" "$n" "$frames" 2>"$err") || { cat "$err" >&2; rm -f "$err"; exit 1; }
  if ! grep -qx "# $expected" "$err" || ! grep -q "^# warmup_frames=$warmup " "$err" ||
    ! grep -Eq "^N=$n frames=$frames ms_per_frame_median=[0-9.]+ ms_per_frame_p99=[0-9.]+ cpu_update_ns_per_sprite=[0-9.]+\$" <<<"$out"; then
    echo "sprites-smoke: $mode mode, N=$n F=$frames printed:" >&2
    cat "$err" >&2
    echo "$out" >&2
    rm -f "$err"
    exit 1
  fi
  rm -f "$err"
  echo "sprites-smoke: $mode mode N=$n F=$frames ok (warm-up $warmup, $expected)"
done
