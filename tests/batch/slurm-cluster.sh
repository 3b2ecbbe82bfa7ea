#!/usr/bin/env bash
# A single-node Slurm cluster for the tests, started without a service
# manager (as root, with Debian's slurm-wlm and munge):
#
#   slurm-cluster.sh up FOLDER    prints SLURM_CONF=FOLDER/slurm.conf once the
#                                 node takes jobs; non-zero with the reason
#   slurm-cluster.sh down FOLDER  stops what `up` started
#
# The daemons use ports of their own, so that a Slurm of the machine is
# left alone; munged is shared, and started only when none answers. The
# caller keeps one cluster at a time (the test holds a lock).
set -uo pipefail
action=${1:?up or down}
base=${2:?folder}
conf=$base/slurm.conf

say() { echo "slurm-cluster: $*" >&2; }

# A zombie (PID 1 may not reap at once) counts as stopped.
alive() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z ]]
}

stop_pid_file() {
  local file=$1 pid
  [[ -s $file ]] || return 0
  pid=$(cat "$file")
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 50); do alive "$pid" || break; sleep 0.1; done
    alive "$pid" && kill -9 "$pid" 2>/dev/null
  fi
  rm -f "$file"
}

# Jobs that a failed test left running are cancelled first: slurmd leaves
# its jobs' processes running when it stops.
cancel_jobs() {
  local pid
  [[ -s $base/slurmctld.pid ]] || return 0
  pid=$(cat "$base/slurmctld.pid")
  alive "$pid" || return 0
  SLURM_CONF=$conf scancel --partition=debug >/dev/null 2>&1 || return 0
  for _ in $(seq 100); do
    [[ -z $(SLURM_CONF=$conf squeue -h 2>/dev/null) ]] && break
    sleep 0.1
  done
}

down() {
  cancel_jobs
  stop_pid_file "$base/slurmd.pid"
  stop_pid_file "$base/slurmctld.pid"
  [[ -e $base/started-munged ]] && stop_pid_file /run/munge/munged.pid
  rm -f "$base/started-munged"
}

munge_answers() { munge -n 2>/dev/null | unmunge >/dev/null 2>&1; }

up() {
  for tool in munged munge unmunge slurmctld slurmd sinfo sbatch; do
    command -v "$tool" >/dev/null || { say "$tool is not installed (scripts/setup.sh installs slurm-wlm and munge)"; return 1; }
  done
  [[ $(id -u) -eq 0 ]] || { say "needs root (or sudo without a password) to start munged and slurmd"; return 1; }
  down  # what an earlier run left
  rm -rf "$base"
  mkdir -p "$base/ctld" "$base/d" || return 1

  if ! munge_answers; then
    [[ -s /etc/munge/munge.key ]] || mungekey -c -k /etc/munge/munge.key || return 1
    chown munge:munge /etc/munge/munge.key && chmod 0400 /etc/munge/munge.key || return 1
    install -d -o munge -g munge -m 0755 /run/munge || return 1
    runuser -u munge -- /usr/sbin/munged || { say "munged did not start"; return 1; }
    touch "$base/started-munged"
    for _ in $(seq 50); do munge_answers && break; sleep 0.1; done
    munge_answers || { say "munged does not answer"; return 1; }
  fi

  cat >"$conf" <<CONF
ClusterName=velmoratest
SlurmctldHost=localhost
SlurmctldPort=16817
SlurmdPort=16818
SlurmUser=root
AuthType=auth/munge
CredType=cred/munge
StateSaveLocation=$base/ctld
SlurmdSpoolDir=$base/d
SlurmctldPidFile=$base/slurmctld.pid
SlurmdPidFile=$base/slurmd.pid
SlurmctldLogFile=$base/slurmctld.log
SlurmdLogFile=$base/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
MailProg=/bin/true
ReturnToService=2
MinJobAge=10
KillWait=5
SchedulerParameters=batch_sched_delay=0
SlurmdParameters=config_overrides
NodeName=localhost NodeAddr=127.0.0.1 CPUs=4 RealMemory=1000 State=UNKNOWN
PartitionName=debug Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$conf
  slurmctld -f "$conf" || { say "slurmctld did not start"; return 1; }
  slurmd -N localhost -f "$conf" || { say "slurmd did not start"; return 1; }
  for _ in $(seq 100); do
    [[ $(sinfo -h -n localhost -o %t 2>/dev/null) == idle ]] && break
    sleep 0.1
  done
  [[ $(sinfo -h -n localhost -o %t 2>/dev/null) == idle ]] || {
    say "the node did not become idle; slurmctld.log:"
    tail -n 20 "$base/slurmctld.log" >&2
    return 1
  }
  echo "SLURM_CONF=$conf"
}

case $action in
  up) up || { down; exit 1; } ;;
  down) down ;;
  *) say "unknown action $action"; exit 2 ;;
esac
