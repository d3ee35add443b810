# What the game's figure scripts share, sourced by them: the programs named
# on the command line, a virtual display, the repetitions run in turn and
# their medians. The script sets `reps` before calling figures_run.

# figures_programs <target> [program or build folder ...]: sets `programs`.
figures_programs() {
  local target=$1 arg
  shift
  programs=()
  for arg in "${@:-build-test}"; do
    [[ -d $arg ]] && arg="$arg/bench/$target"
    [[ -x $arg ]] || { echo "no program $arg: build the target $target" >&2; exit 1; }
    programs+=("$arg")
  done
  command -v Xvfb >/dev/null || { echo "Xvfb is missing (Debian package xvfb)" >&2; exit 1; }
}

store=$(mktemp -d)
results=$(mktemp)
xvfb_pid=""
figures_pids=()  # more processes to end with the script
figures_cleanup() {
  local pid
  for pid in "${figures_pids[@]}" $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$store" "$results"
}
trap figures_cleanup EXIT

# figures_display <width>x<height>: starts Xvfb on a free display (the server
# names it once it listens) and points the game at it.
figures_display() {
  local fd number
  exec {fd}< <(Xvfb -displayfd 1 -screen 0 "$1x24" -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
  read -r -u "$fd" _ xvfb_pid
  read -r -t 10 -u "$fd" number || { echo "cannot start Xvfb" >&2; exit 1; }
  export DISPLAY=:$number SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$store
  export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}
}

# figures_run <first field> [argument ...]: every program, repetition by
# repetition so that they share the machine's load, with these arguments; the
# line of figures each prints starts with "<first field>=".
figures_run() {
  local field=$1 i p line
  shift
  for i in $(seq 1 "$reps"); do
    for p in "${!programs[@]}"; do
      rm -rf "${store:?}"/*
      line=$("${programs[$p]}" "$@" 2> >(sed -n "s|^# |# ${programs[$p]} run $i: |p" >&2) | grep "^$field=" || true)
      [[ -n $line ]] || { echo "${programs[$p]} failed" >&2; exit 1; }
      echo "# ${programs[$p]} run $i: $line"
      echo "$p $line" >>"$results"
    done
  done
}

# The median of each field over the repetitions, one line per program.
figures_medians() {
  local p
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
}
