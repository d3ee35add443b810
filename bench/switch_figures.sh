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
source "$(dirname "$0")/figures.sh"
figures_programs brimvex_switch_figures "$@"
figures_display 1920x1080

if [[ -n $wm ]]; then
  exec {wmfd}< <("${programs[0]}" --wm "$wm" & echo "pid $!")
  read -r -u "$wmfd" _ wm_pid
  figures_pids+=("$wm_pid")
  read -r -t 10 -u "$wmfd" ready && [[ $ready == ready ]] || { echo "the window manager did not start" >&2; exit 1; }
fi
manager="no window manager"
[[ -n $wm ]] && manager="a window manager granting after $wm ms"
echo "# renderer $SDL_RENDER_DRIVER, display $DISPLAY, $manager, $reps repetitions of $switches switches"

figures_run switches "$switches"
figures_medians
