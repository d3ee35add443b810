#!/usr/bin/env bash
# Starts the game in a virtual display 1920 x 1080 and prints its full-screen
# switch figures (see bench/game/SwitchFigures.cpp): the time from the F key to
# the first right frame at the new size and the longest gap between frames
# shown, into and out of full screen. Each printed figure is the median over
# the repetitions.
#
#   bench/switch_figures.sh [-n repetitions] [-s switches] [--wm delay_ms] [program or build folder ...]
#
# Several programs (say, a baseline build and the current one) run in turn,
# repetition by repetition, so that they share the machine's load; one line
# each. Default: build-test. --wm puts a stand-in window manager on the display
# that grants full screen delay_ms after it is asked; without it no window
# manager runs. Needs Xvfb. The renderer is SDL_RENDER_DRIVER (software unless
# set); sound goes to the dummy driver, the store to a temporary folder.
set -euo pipefail

reps=3
switches=10
wm=""
while [[ ${1:-} == -* ]]; do
  case $1 in
    -n) reps=$2 ;;
    -s) switches=$2 ;;
    --wm) wm=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
programs=()
for arg in "${@:-build-test}"; do
  [[ -d $arg ]] && arg="$arg/bench/brimvex_switch_figures"
  [[ -x $arg ]] || { echo "no program $arg: build the target brimvex_switch_figures" >&2; exit 1; }
  programs+=("$arg")
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 1; }

store=$(mktemp -d)
results=$(mktemp)
xvfb_pid=""
wm_pid=""
cleanup() {
  if [[ -n $wm_pid ]]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$store" "$results"
}
trap cleanup EXIT

# The server names a free display once it listens.
exec {fd}< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r -u "$fd" _ xvfb_pid
read -r -t 10 -u "$fd" number || { echo "cannot start Xvfb" >&2; exit 1; }
export DISPLAY=:$number SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$store
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
if [[ -n $wm ]]; then
  exec {wmfd}< <("${programs[0]}" --wm "$wm" & echo "pid $!")
  read -r -u "$wmfd" _ wm_pid
  read -r -t 10 -u "$wmfd" ready && [[ $ready == ready ]] || { echo "the window manager did not start" >&2; exit 1; }
fi
manager="no window manager"
[[ -n $wm ]] && manager="a window manager granting after $wm ms"
echo "# renderer $SDL_RENDER_DRIVER, display $DISPLAY, $manager, $reps repetitions of $switches switches"

for i in $(seq 1 "$reps"); do
  for p in "${!programs[@]}"; do
    rm -rf "${store:?}"/*
    line=$("${programs[$p]}" "$switches" 2> >(sed -n "s|^# |# ${programs[$p]} run $i: |p" >&2) | grep '^switches=' || true)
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
