#!/usr/bin/env bash
# Runs the sprite scene through the engine (entity and atlas modes) and
# hand-written on SDL2, one after the other in the same run, at 1,000, 10,000
# and 100,000 sprites on the opengl and software renderers, and prints one
# table with the engine's figures as ratios of the baseline's.
#   bench/sprites.sh [build folder]        (default: build-test)
# Frames measured per count: FRAMES="200 100 20". The video driver is
# SDL_VIDEODRIVER when set, else offscreen (GL without a display).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
engine=$build/bench/brimvex_sprites
baseline=$build/bench/brimvex_sprites_baseline
for program in "$engine" "$baseline"; do
  [ -x "$program" ] || { echo "sprites.sh: no $program; build the brimvex_sprites targets first" >&2; exit 2; }
done
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy
counts=(1000 10000 100000)
read -r -a frames <<<"${FRAMES:-200 100 20}"

# field <line> <name>: the value of name=... in a result line.
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

run() {  # run <renderer> <N> <F> <program...>: prints the result line
  local line
  if ! line=$(SDL_RENDER_DRIVER=$1 "${@:4}" "$2" "$3" 2>/dev/null | tail -n 1) || [ -z "$line" ]; then
    echo "sprites.sh: ${*:4} failed on $1 at N=$2" >&2
    return 1
  fi
  echo "$line"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

echo "| renderer | N | CPU ns/sprite: baseline | entity | atlas | ms/frame median: baseline | entity | atlas |"
echo "|---|---|---|---|---|---|---|---|"
for renderer in opengl software; do
  for i in "${!counts[@]}"; do
    n=${counts[$i]} f=${frames[$i]:-20}
    b=$(run "$renderer" "$n" "$f" "$baseline") || continue
    e=$(run "$renderer" "$n" "$f" "$engine" --mode entity) || continue
    a=$(run "$renderer" "$n" "$f" "$engine" --mode atlas) || continue
    bc=$(field "$b" cpu_update_ns_per_sprite) ec=$(field "$e" cpu_update_ns_per_sprite)
    ac=$(field "$a" cpu_update_ns_per_sprite)
    bm=$(field "$b" ms_per_frame_median) em=$(field "$e" ms_per_frame_median) am=$(field "$a" ms_per_frame_median)
    echo "| $renderer | $n | $bc | $ec ($(ratio "$ec" "$bc")×) | $ac ($(ratio "$ac" "$bc")×)" \
      "| $bm | $em ($(ratio "$em" "$bm")×) | $am ($(ratio "$am" "$bm")×) |"
  done
done
