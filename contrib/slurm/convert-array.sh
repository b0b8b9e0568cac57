#!/usr/bin/env bash
# Converts a list of Publisher documents with a Slurm job array: each task
# converts its shard of the list into one output folder and writes a manifest
# of its own; run once more outside an array, it merges the manifests.
#
#   ls-or-find ... > /shared/docs.txt                   # one path a line, walked once
#   job=$(sbatch --parsable --array=0-99 contrib/slurm/convert-array.sh /shared/docs.txt /shared/out)
#   sbatch --dependency=afterany:$job contrib/slurm/convert-array.sh /shared/docs.txt /shared/out
#
# The list, the output folder and the manifests must be on a file system
# every node sees. Set ZENTROPE_CONVERT to the converter's path on the nodes
# (default: zentrope-convert on the PATH); further arguments go to it
# (for example -e '*' or --keep-tree with folder inputs). A task that is run
# again (requeued, or the whole array resubmitted) resumes where it stopped.
#SBATCH --job-name=zentrope-convert
#SBATCH --cpus-per-task=4
#SBATCH --mem-per-cpu=1G
#SBATCH --output=zentrope-convert-%A_%a.log
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "Usage: sbatch --array=0-N contrib/slurm/convert-array.sh LIST OUTPUT_FOLDER [CONVERTER_OPTION]..." >&2
    exit 2
fi
list=$1
output=$2
shift 2
convert=${ZENTROPE_CONVERT:-zentrope-convert}
manifests="$output/manifests"
mkdir -p "$manifests"

if [ -n "${SLURM_ARRAY_TASK_ID:-}" ]; then
    # Slurm hands the task its index and the array's size; the converter
    # takes its shard from them (an array with steps or gaps is refused).
    exec "$convert" --shard auto --files-from "$list" -o "$output/pdf" -j "${SLURM_CPUS_PER_TASK:-1}" \
        --resume --manifest "$manifests/task-$SLURM_ARRAY_TASK_ID.jsonl" "$@"
fi

# Outside an array: join the tasks' manifests, the last record of each
# document winning, and print the totals.
shopt -s nullglob
parts=("$manifests"/task-*.jsonl)
if [ ${#parts[@]} -eq 0 ]; then
    echo "convert-array.sh: no task manifests in $manifests" >&2
    exit 2
fi
exec "$convert" --merge-manifests "$output/manifest.jsonl" "${parts[@]}"
