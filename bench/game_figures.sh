#!/usr/bin/env bash
# Starts the game in a virtual display and prints its figures: time from the
# process's start to the first frame, the whole process's CPU at the menu,
# the main thread's busy time per frame and the frame rate in a run, resident
# memory. Each printed figure is the median over the repetitions.
#
#   bench/game_figures.sh [-n repetitions] [program or build folder ...]
#
# Several programs (say, a baseline build and the current one) run in turn,
# repetition by repetition, so that they share the machine's load; one line
# each. Default: build-test. Needs Xvfb. The renderer is SDL_RENDER_DRIVER
# (software unless set); sound goes to the dummy driver, the store to a
# temporary folder.
set -euo pipefail

reps=3
if [[ ${1:-} == -n ]]; then
  reps=$2
  shift 2
fi
programs=()
for arg in "${@:-build-test}"; do
  [[ -d $arg ]] && arg="$arg/bench/brimvex_game_figures"
  [[ -x $arg ]] || { echo "no program $arg: build the target brimvex_game_figures" >&2; exit 1; }
  programs+=("$arg")
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 1; }

store=$(mktemp -d)
results=$(mktemp)
display=""
xvfb_pid=""
cleanup() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$store" "$results"
}
trap cleanup EXIT

# A free display number: Xvfb refuses one that is taken.
for n in $(seq 90 140); do
  [[ -e /tmp/.X$n-lock ]] && continue
  Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 0.5
  if kill -0 "$xvfb_pid" 2>/dev/null; then
    display=":$n"
    break
  fi
  xvfb_pid=""
done
[[ -n $display ]] || { echo "cannot start Xvfb" >&2; exit 1; }

export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$store
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
# Seconds: menu start to its measure, the measure, run start to its measure, the measure.
timing=(15 5 2.5 20)
echo "# renderer $SDL_RENDER_DRIVER, display $display, $reps repetitions"

for i in $(seq 1 "$reps"); do
  for p in "${!programs[@]}"; do
    rm -rf "${store:?}"/*
    line=$("${programs[$p]}" "${timing[@]}" 2> >(sed -n "s|^# |# ${programs[$p]} run $i: |p" >&2) | grep '^first_frame_ms=' || true)
    [[ -n $line ]] || { echo "${programs[$p]} failed" >&2; exit 1; }
    echo "# ${programs[$p]} run $i: $line"
    echo "$p $line" >>"$results"
  done
done

# The median of each field over the repetitions, one line per program.
for p in "${!programs[@]}"; do
  awk -v p="$p" -v name="${programs[$p]}" '
    $1 == p {
      k++
      for (i = 2; i <= NF; i++) { split($i, kv, "="); field[i] = kv[1]; v[i, k] = kv[2] + 0 }
      n = NF
    }
    END {
      out = ""
      for (i = 2; i <= n; i++) {
        for (r = 1; r <= k; r++) a[r] = v[i, r]
        for (r = 1; r <= k; r++) for (s = r + 1; s <= k; s++) if (a[s] < a[r]) { t = a[r]; a[r] = a[s]; a[s] = t }
        out = out " " field[i] "=" a[int((k + 1) / 2)]
      }
      print name ":" out
    }' "$results"
done
