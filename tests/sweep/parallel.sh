#!/bin/bash
# The sweep with GNU parallel on this machine against the same runs made one by one.
#   parallel.sh SWEEP_SCRIPT BATCH_COMMAND
set -euo pipefail
sweep=$1
batch=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/one_by_one.sh"

[ "$("$sweep" --count "${sweep_arguments[@]}")" -eq "$tasks" ]
"$sweep" --batch "$batch" --out "$work/sweep" "${sweep_arguments[@]}" 2>"$work/log"
same_as_one_by_one "$work/sweep"
# One thread a task, the tasks side by side.
[ "$(grep -c 'with --threads 1$' "$work/log")" -eq "$tasks" ] || { cat "$work/log"; exit 1; }

# A task that fails fails the sweep, and no merge is left behind.
if "$sweep" --batch "$batch" --out "$work/bad" --spacing 1,34.5 -- --time 1 2>/dev/null; then
    echo "a sweep with a bad spacing succeeded" >&2
    exit 1
fi
[ ! -e "$work/bad/sweep.csv" ]
echo "the sweep of $tasks tasks matches the runs one by one"
