#!/bin/sh
# The README's worked example, run as it is written there (with this build's batch command),
# prints the figures of the README's table below it.
#   worked_example.sh README BATCH_COMMAND
set -eu
readme=$(realpath "$1")
batch=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The indented block after "A worked example", and the rows of the table below it that
# give one run each (a number of electrons alone in the first column).
awk '/^A worked example/ { found = 1; next }
     found && /^    / { print substr($0, 5); inside = 1; next }
     inside { exit }' "$readme" | sed "s|build/lorentz-gas-batch|$batch|" >example.sh
grep -q lorentz-gas-batch example.sh || { echo "no worked example in the README" >&2; exit 1; }
awk -F'|' '/^\| electrons \|/ { table = 1; next }
           table && /^\| [0-9][0-9 ]* \|/ { gsub(/ /, "", $2); gsub(/ /, "", $3); gsub(/ /, "", $4); gsub(/ /, "", $5)
                                  print $2 " electrons: dv/dt " $3 ", l " $4 ", " $5; next }
           table && !/^\|/ { exit }' "$readme" >expected.txt
[ "$(wc -l <expected.txt)" -eq 2 ] || { echo "the README's table has not the rows of the two runs" >&2; cat expected.txt >&2; exit 1; }

sh example.sh >shown.txt
if ! diff expected.txt shown.txt; then
    echo "the worked example does not print the README's table" >&2
    exit 1
fi
echo "the README's worked example prints its table"
