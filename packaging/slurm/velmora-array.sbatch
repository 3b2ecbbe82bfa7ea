#!/bin/bash
# velmora-batch over a list of pictures as a Slurm job array.
#
#   sbatch --array=0-99 velmora-array.sbatch LIST OUTPUT_FOLDER [VELMORA-BATCH OPTIONS...]
#
# Every task of the array takes its part of LIST (one picture a line; add
# -0 for a list of names ended by NUL, as `find -print0` writes) and writes
# the results into OUTPUT_FOLDER under their input's name. Array indexes
# 0 to N-1 make N parts that cover every file exactly once. Results already
# in OUTPUT_FOLDER are skipped, so the same command resumes a job that was
# cancelled, preempted, timed out or crashed: only what is missing is done.
#
# Each task appends one JSON line per picture to the report
# velmora-report-<job id>.jsonl in the folder sbatch was called from
# (VELMORA_REPORT names another file), and ends with velmora-batch's exit
# status: 0 every file done, 1 some failed, 2 a usage error, 128+signal
# when interrupted.
#
# Environment:
#   VELMORA_SHARDS  N, when the array is not simply 0-(N-1) (a rerun of some
#                   indexes only, a step): sbatch --export=ALL,VELMORA_SHARDS=100
#   VELMORA_REPORT  the report file
#   VELMORA_BATCH   the velmora-batch to run (default: the one on PATH)
#
# Give each task several cores with sbatch --cpus-per-task=C: it then works
# on C pictures at a time.
#
#SBATCH --job-name=velmora
#SBATCH --output=velmora-%A_%a.log
#SBATCH --open-mode=append
set -euo pipefail

say() { echo "velmora-array: $*" >&2; }

if (($# < 2)); then
  say "usage: sbatch --array=0-N velmora-array.sbatch LIST OUTPUT_FOLDER [VELMORA-BATCH OPTIONS...]"
  exit 2
fi
list=$1
out=$2
shift 2

if [[ -z ${SLURM_ARRAY_TASK_ID:-} ]]; then
  say "submit it as a job array: sbatch --array=0-N ..."
  exit 2
fi

shards=${VELMORA_SHARDS:-}
if [[ -z $shards ]]; then
  # An array of every index from 0 tells the number of parts; any other
  # set of indexes could not, and a wrong N would leave files out.
  if [[ ${SLURM_ARRAY_TASK_MIN:-} == 0 &&
        $((SLURM_ARRAY_TASK_MAX + 1)) == "${SLURM_ARRAY_TASK_COUNT:-}" ]]; then
    shards=$SLURM_ARRAY_TASK_COUNT
  else
    say "the array is not 0-(N-1): give the number of parts, sbatch --export=ALL,VELMORA_SHARDS=N"
    exit 2
  fi
fi

exec "${VELMORA_BATCH:-velmora-batch}" \
  --files-from "$list" \
  --shard-from-env SLURM_ARRAY_TASK_ID --shard-count "$shards" \
  --skip-existing \
  --report "${VELMORA_REPORT:-velmora-report-${SLURM_ARRAY_JOB_ID}.jsonl}" \
  -j "${SLURM_CPUS_PER_TASK:-1}" \
  -d "$out" "$@"
