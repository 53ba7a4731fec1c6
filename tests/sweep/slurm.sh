#!/bin/bash
# The sweep as a Slurm job array on a one-node cluster that this test starts from Debian's
# packages (slurmctld, slurmd, munge) in a folder of its own and stops again, against the
# same runs made one by one. As root; ends with 77 (skipped) where it cannot start one.
#   slurm.sh PROJECT_FOLDER BATCH_COMMAND
set -euo pipefail
project=$1
batch=$(realpath "$2")
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "the daemons need root"
# Refused, not unreachable: the loopback is up (a namespace's own network may have it down).
if [[ "$(timeout 2 bash -c 'exec 3<>/dev/tcp/127.0.0.1/1' 2>&1)" == *unreachable* ]]; then
    skip "the loopback is down"
fi
for daemon in slurmctld slurmd munged mungekey sbatch; do
    command -v "$daemon" >/dev/null || skip "no $daemon"
done

host=$(hostname -s)
grep -q " /sys/fs/cgroup" /proc/self/mounts || skip "no cgroup file system, which slurmd needs"
getent hosts "$host" >/dev/null || skip "this machine's name $host has no address (/etc/hosts)"

work=$(mktemp -d)
chmod 0755 "$work"  # munged refuses a socket in a folder that others cannot enter
base=$work/slurm
cpus=$(nproc)
# Two free ports of their own, so that clusters of tests run side by side do not meet.
# The ports listened on, from the kernel's tables (state 0A), whatever tools the machine has.
busy=$(awk 'FNR > 1 && $4 == "0A" { split($2, a, ":"); print a[2] }' /proc/net/tcp /proc/net/tcp6 2>/dev/null \
    | while read -r hex; do echo $((16#$hex)); done)
port=$((20000 + ($$ % 2000) * 2))
while grep -qx "$port\|$((port + 1))" <<<"$busy"; do port=$((port + 2)); done

mkdir -p "$base/state" "$base/log" "$base/spool/$host" "$work/project/scripts"
install -d -m 0755 "$base/munge"
cat >"$base/slurm.conf" <<EOF
ClusterName=test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$base/munge/munge.sock
StateSaveLocation=$base/state
SlurmdSpoolDir=$base/spool/%n
SlurmctldPidFile=$base/slurmctld.pid
SlurmdPidFile=$base/slurmd.pid
SlurmctldLogFile=$base/log/slurmctld.log
SlurmdLogFile=$base/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/affinity
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerParameters=batch_sched_delay=0
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=debug Nodes=ALL Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$base/slurm.conf

pids=()
stop() {
    local pid tries
    timeout 5 scancel -u root 2>/dev/null || true
    for tries in $(seq 50); do
        [ -z "$(timeout 5 squeue -h 2>/dev/null)" ] && break
        sleep 0.2
    done
    timeout 5 scontrol shutdown >/dev/null 2>&1 || true
    for pid in "${pids[@]}"; do
        for tries in $(seq 50); do
            [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = "" ] && break
            [ "$(ps -o stat= -p "$pid" | cut -c1)" = Z ] && break
            [ "$tries" -eq 25 ] && kill -TERM "$pid" 2>/dev/null
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
    [ -f "$base/munged.pid" ] && kill "$(cat "$base/munged.pid")" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT

mungekey -c -k "$base/munge/munge.key"
munged --key-file="$base/munge/munge.key" --socket="$base/munge/munge.sock" \
    --pid-file="$base/munged.pid" --log-file="$base/log/munged.log" --seed-file="$base/munge/seed"
slurmctld -c
slurmd
for file in slurmctld slurmd; do
    for tries in $(seq 50); do
        [ -s "$base/$file.pid" ] && break
        sleep 0.1
    done
    [ -s "$base/$file.pid" ] || { cat "$base/log/$file.log" >&2; echo "$file did not start" >&2; exit 1; }
    pids+=("$(cat "$base/$file.pid")")
done
for tries in $(seq 100); do
    [ "$(timeout 5 sinfo -h -o %T 2>/dev/null)" = idle ] && break
    for pid in "${pids[@]}"; do
        kill -0 "$pid" 2>/dev/null || { cat "$base"/log/*.log >&2; echo "a daemon ended" >&2; exit 1; }
    done
    [ "$tries" -eq 100 ] && { timeout 5 sinfo >&2; echo "the node is not idle" >&2; exit 1; }
    sleep 0.1
done

# The README's way, from a copy of the project's scripts, with two CPUs a task where there are two.
. "$(dirname "$0")/one_by_one.sh"
cp "$project/scripts/sweep.sh" "$project/scripts/sweep.sbatch" "$work/project/scripts/"
cd "$work/project"
perTask=$((cpus >= 2 ? 2 : 1))
arguments=(--batch "$batch" --out "$work/runs" "${sweep_arguments[@]}")
[ "$(scripts/sweep.sh --count "${arguments[@]}")" -eq "$tasks" ]
job=$(timeout 10 sbatch --parsable --cpus-per-task="$perTask" --array=0-$((tasks - 1)) \
    scripts/sweep.sbatch "${arguments[@]}")
for tries in $(seq 600); do
    [ -z "$(timeout 5 squeue -h -j "$job")" ] && break
    [ "$tries" -eq 600 ] && { echo "the job array did not end in 60 s" >&2; exit 1; }
    sleep 0.1
done
for ((i = 0; i < tasks; i++)); do
    grep -q "^sweep: task $i (.*) with --threads $perTask$" "slurm-${job}_$i.out" \
        || { cat "slurm-${job}_$i.out" >&2; echo "task $i did not run on $perTask threads" >&2; exit 1; }
done
scripts/sweep.sh --merge "${arguments[@]}"
same_as_one_by_one "$work/runs"
echo "the Slurm job array of $tasks tasks matches the runs one by one"
