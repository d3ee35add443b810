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
source "$(dirname "$0")/figures.sh"
figures_programs brimvex_game_figures "$@"
figures_display 1600x1000

# Seconds: menu start to its measure, the measure, run start to its measure, the measure.
timing=(15 5 2.5 20)
echo "# renderer $SDL_RENDER_DRIVER, display $DISPLAY, $reps repetitions"

figures_run first_frame_ms "${timing[@]}"
figures_medians
