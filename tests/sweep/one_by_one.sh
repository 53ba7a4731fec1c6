# Sourced by the sweep's tests: the sweep that they make and, made one by one, what it must
# give. Expects $batch (the batch command) and $work (an empty folder).
sweep_arguments=(--seed 7,8 --spacing 34.5,64.5,94.5 -- --electrons 300 --time 6 --every 0.5)
tasks=6

# Each run by hand with the batch command's default threads, and their merge by hand.
expected=$work/expected
mkdir -p "$expected"
echo "seed,spacing,time,mean,min,max,rms,centre_collisions,wall_reflections" >"$expected/sweep.csv"
for seed in 7 8; do
    for spacing in 34.5 64.5 94.5; do
        "$batch" --seed "$seed" --spacing "$spacing" --electrons 300 --time 6 --every 0.5 --quiet \
            --output "$expected/seed-${seed}_spacing-$spacing.csv"
        tail -n +2 "$expected/seed-${seed}_spacing-$spacing.csv" | while IFS= read -r row; do
            echo "$seed,$spacing,$row"
        done >>"$expected/sweep.csv"
    done
done

# The sweep's files, each byte for byte as the run by hand.
same_as_one_by_one() {
    local folder=$1 file
    [ "$(ls "$folder"/*.csv | wc -l)" -eq $((tasks + 1)) ] || { echo "not $tasks files and the merge in $folder" >&2; ls "$folder" >&2; return 1; }
    for file in "$expected"/*.csv; do
        cmp "$file" "$folder/$(basename "$file")" || return 1
    done
    [ "$(wc -l <"$folder/sweep.csv")" -eq $((1 + tasks * 13)) ] || { echo "the merge has not 13 rows a task" >&2; return 1; }
}
