#!/bin/bash
# A sweep of scripts/sweep.sh as a Slurm job array: one task per array index, each run on
# the CPUs that the job gives a task. Submitted from the project's folder, with the sweep's
# arguments behind it:
#   sweep="--out runs --seed 1,2,3,4 --spacing 34.5,64.5 -- --electrons 10000"
#   tasks=$(scripts/sweep.sh --count $sweep)
#   job=$(sbatch --parsable --array=0-$((tasks - 1)) scripts/sweep.sbatch $sweep)
#   sbatch --dependency=afterok:$job --wrap "scripts/sweep.sh --merge $sweep"
#SBATCH --job-name=lorentz-gas-sweep
#SBATCH --cpus-per-task=1
#SBATCH --output=slurm-%A_%a.out
exec scripts/sweep.sh --task "$SLURM_ARRAY_TASK_ID" "$@"
