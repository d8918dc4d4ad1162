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
      -v base="$median_base" '
    { r[NR] = $1 / 10000 }
    END {
      printf "%-14s %8.3f s   %6.2f x floor (%.2f - %.2f; floor %.3f s)", name, time / 1e9,
             r[int((NR + 1) / 2)], r[1], r[NR], base / 1e9
      if (target != "") printf "   target <= %s x", target
      printf "\n"
    }'
}
