#!/bin/bash
# A sweep of lorentz-gas-batch: one run for every combination of the values given, each run's
# measurements in a file named from its values, all of them merged into one CSV file with the
# values as its first columns.
#
#   scripts/sweep.sh --out runs --seed 1,2,3,4 --spacing 34.5,64.5 -- --electrons 10000
#
# runs the 8 tasks with GNU parallel, as many at once as the CPUs available, each on one
# thread, into runs/seed-1_spacing-34.5.csv … and merges them into runs/sweep.csv with the
# columns seed,spacing,time,mean,…. Every --NAME LIST before "--" sweeps the batch command's
# option --NAME over the comma-separated LIST; what follows "--" goes to every run.
#   --count        prints the number of tasks (for sbatch --array=0-<count - 1>)
#   --task I       runs task I alone, on as many threads as this process has CPUs (a Slurm
#                  task's --cpus-per-task), then ends
#   --merge        merges the tasks' files only
#   --batch FILE   the batch command (default: build/lorentz-gas-batch beside this script,
#                  else lorentz-gas-batch on the path)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
batch=$here/../build/lorentz-gas-batch
[ -x "$batch" ] || batch=lorentz-gas-batch
out=""
mode=parallel
task=""
names=()
lists=()
fixed=()
arguments=("$@")

fail() { echo "sweep: $*" >&2; exit 2; }

while [ $# -gt 0 ]; do
    case "$1" in
        --) shift; fixed=("$@"); break ;;
        --out) out=${2:?}; shift 2 ;;
        --batch) batch=${2:?}; shift 2 ;;
        --count) mode=count; shift ;;
        --merge) mode=merge; shift ;;
        --task) mode=task; task=${2:?}; shift 2 ;;
        --output|--histogram|--trace|--plot|--threads|--quiet)
            fail "$1 is the sweep's own: the runs' files are named from their values" ;;
        --?*) [ $# -ge 2 ] || fail "$1 needs a list of values"
              names+=("${1#--}"); lists+=("$2"); shift 2 ;;
        *) fail "unknown argument $1" ;;
    esac
done
[ ${#names[@]} -gt 0 ] || fail "nothing to sweep: give --NAME v1,v2,… before --"
for option in "${fixed[@]}"; do
    case "$option" in
        --output|--histogram|--trace|--plot|--threads) fail "$option is the sweep's own" ;;
    esac
done

# Tasks in order, the last parameter changing fastest.
count=1
for list in "${lists[@]}"; do
    IFS=, read -r -a values <<<"$list"
    count=$((count * ${#values[@]}))
done
if [ "$mode" = count ]; then
    echo "$count"
    exit 0
fi
[ -n "$out" ] || fail "--out FOLDER is missing"

# The values of task i: "name value" lines, the first parameter first.
values_of() {
    local i=$1 k
    local -a lines=()
    for ((k = ${#names[@]} - 1; k >= 0; k--)); do
        IFS=, read -r -a values <<<"${lists[k]}"
        lines=("${names[k]} ${values[i % ${#values[@]}]}" "${lines[@]}")
        i=$((i / ${#values[@]}))
    done
    printf '%s\n' "${lines[@]}"
}

# seed-1_spacing-34.5
file_of() {
    values_of "$1" | awk '{ printf "%s%s-%s", (NR > 1 ? "_" : ""), $1, $2 }'
}

run_task() {
    local i=$1 threads=$2
    local -a options=()
    while read -r name value; do
        options+=("--$name" "$value")
    done < <(values_of "$i")
    echo "sweep: task $i ($(values_of "$i" | paste -sd, | sed 's/,/, /g')) with --threads $threads" >&2
    "$batch" "${options[@]}" "${fixed[@]}" --threads "$threads" --quiet --output "$out/$(file_of "$i").csv"
}

# Each task's rows behind its values, under one header, in the order of the tasks; written
# whole or not at all.
merge() {
    local i header
    header=$(IFS=,; echo "${names[*]}")
    {
        echo "$header,$(head -n 1 "$out/$(file_of 0).csv")"
        for ((i = 0; i < count; i++)); do
            prefix=$(values_of "$i" | awk '{ printf "%s%s", (NR > 1 ? "," : ""), $2 }')
            tail -n +2 "$out/$(file_of "$i").csv" | awk -v prefix="$prefix" '{ print prefix "," $0 }'
        done
    } >"$out/sweep.csv.part"
    mv "$out/sweep.csv.part" "$out/sweep.csv"
}

mkdir -p "$out"
case "$mode" in
    task)
        [[ "$task" =~ ^[0-9]+$ ]] && [ "$task" -lt "$count" ] || fail "--task $task: from 0 to $((count - 1))"
        run_task "$task" "${SWEEP_THREADS:-${SLURM_CPUS_PER_TASK:-$(nproc)}}"
        ;;
    parallel)
        seq 0 $((count - 1)) | SWEEP_THREADS=1 parallel --will-cite -q --halt now,fail=1 --jobs "$(nproc)" \
            "$0" --task {} "${arguments[@]}"
        merge
        ;;
    merge) merge ;;
esac
