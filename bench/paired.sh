# Paired timing for the benchmark scripts (sourced). A command and its baseline run in
# turn, A B A B ..., after a warm-up run of each (cache and program), and the ratio is
# taken pair by pair, so that a machine whose speed drifts during the run moves both
# halves of a pair alike. Needs bash 5 ($EPOCHREALTIME) and $runs.

paired_now_ns() { local t=${EPOCHREALTIME/[.,]/}; echo "${t}000"; }

# paired NAME TARGET BASELINE-ARRAY COMMAND...: prints the command's median time and its
# median ratio to the baseline with the spread (min - max), and the target when given.
paired() {
  local name=$1 target=$2
  local -n baseline_command=$3
  shift 3
  local ratios=() times=() base=() t0 t1 t2
  "$@" >/dev/null 2>&1 || true
  "${baseline_command[@]}" >/dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    t0=$(paired_now_ns); "$@" >/dev/null 2>&1 || true
    t1=$(paired_now_ns); "${baseline_command[@]}" >/dev/null 2>&1 || true
    t2=$(paired_now_ns)
    ratios+=("$(( (t1 - t0) * 10000 / (t2 - t1) ))")
    times+=("$(( t1 - t0 ))")
    base+=("$(( t2 - t1 ))")
  done
  local median_time median_base
  median_time=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  median_base=$(printf '%s\n' "${base[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  printf '%s\n' "${ratios[@]}" | sort -n | awk -v name="$name" -v target="$target" -v time="$median_time" \
      -v base="$median_base" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
    { r[NR] = $1 / 10000 }
    END {
      printf "%-14s %8.3f s   %6.2f x floor (%.2f - %.2f; floor %.3f s)", name, time / 1e9,
             r[int((NR + 1) / 2)], r[1], r[NR], base / 1e9
      if (target != "") printf "   target <= %s x", target
      printf "   load %s\n", load
    }'
}

# paired_best NAME TARGET "BASELINE-ARRAY..." COMMAND...: as paired, against the fastest of
# several baselines (each an array name, e.g. the floor on 1, 2, 4 ... threads), all run
# in turn with the command; each round's ratio is the command's time over that round's
# fastest baseline. $before, when set, runs before every timed command (not timed): the
# cold-cache benchmark drops the caches there.
paired_best() {
  local name=$1 target=$2 names=$3
  shift 3
  local ratios=() times=() bests=() t0 t1 best base_name
  local -A wins=()
  for _ in $(seq "$runs"); do
    ${before:+eval "$before"}
    t0=$(paired_now_ns); "$@" >/dev/null 2>&1 || true
    t1=$(paired_now_ns)
    local command_time=$(( t1 - t0 ))
    best=0
    local best_name=
    for base_name in $names; do
      local -n base_command=$base_name
      ${before:+eval "$before"}
      t0=$(paired_now_ns); "${base_command[@]}" >/dev/null 2>&1 || true
      t1=$(paired_now_ns)
      if [ "$best" -eq 0 ] || [ $(( t1 - t0 )) -lt "$best" ]; then best=$(( t1 - t0 )); best_name=$base_name; fi
      unset -n base_command
    done
    wins[$best_name]=$(( ${wins[$best_name]:-0} + 1 ))
    ratios+=("$(( command_time * 10000 / best ))")
    times+=("$command_time")
    bests+=("$best")
  done
  local median_time median_best won=
  median_time=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  median_best=$(printf '%s\n' "${bests[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
  for base_name in "${!wins[@]}"; do won+=" $base_name:${wins[$base_name]}"; done
  printf '%s\n' "${ratios[@]}" | sort -n | awk -v name="$name" -v target="$target" -v time="$median_time" \
      -v base="$median_best" -v won="$won" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
    { r[NR] = $1 / 10000 }
    END {
      printf "%-14s %8.3f s   %6.2f x best floor (%.2f - %.2f; best floor %.3f s; fastest:%s)", name, time / 1e9,
             r[int((NR + 1) / 2)], r[1], r[NR], base / 1e9, won
      if (target != "") printf "   target <= %s x", target
      printf "   load %s\n", load
    }'
}
