#!/usr/bin/env bash
# The Slurm recipe on a real Slurm: munged, slurmctld and slurmd for one node,
# started in a temporary folder on unused local ports, run contrib/slurm/
# convert-array.sh as an array of 4 tasks sharing one home over generated
# documents, documents of the shared corpus (where present) and damaged
# files; the tasks' PDFs together must equal an unsharded run's, each damaged
# document must have failed with its reason in the merged manifest, and the
# totals must be printed. The daemons are stopped by their process ids
# whatever happens.
#
#   slurm_array_test.sh APP_DIR SOURCE_DIR CORPUS_DIR
set -uo pipefail
app=$1
source_dir=$2
corpus=$3
skip=77

for program in munged slurmctld slurmd sbatch squeue scontrol; do
    if ! command -v "$program" >/dev/null; then
        echo "SKIP: $program is not installed (scripts/debian-packages.txt lists slurm-wlm and munge)"
        exit $skip
    fi
done

work=$(mktemp -d /tmp/zentrope-slurm.XXXXXX)
chmod 755 "$work"
daemons=()
stop_daemons() {
    for pid in "${daemons[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${daemons[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap stop_daemons EXIT

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log "$work"/*.out "$work"/out/*.log; do
        [ -f "$log" ] && { echo "== $log"; tail -n 30 "$log"; }
    done
    exit 1
}

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# munge, with its own key, socket, pid and seed files.
mkdir -p "$work/munge"
chmod 700 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge/munge.key"
socket="$work/munge/munge.socket"
munged --foreground --force --socket="$socket" --key-file="$work/munge/munge.key" \
    --pid-file="$work/munge/munged.pid" --seed-file="$work/munge/munged.seed" \
    --log-file="$work/munged.log" > "$work/munged.out" 2>&1 &
daemons+=($!)
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || fail "munged did not start"

# Slurm for one node, on unused local ports.
node=$(hostname -s)
cpus=$(nproc)
mkdir -p "$work/state" "$work/spool"
export SLURM_CONF="$work/slurm.conf"
cat > "$SLURM_CONF" <<CONF
ClusterName=zentrope-test
SlurmctldHost=$node(127.0.0.1)
SlurmUser=$(id -un)
SlurmdUser=$(id -un)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
MpiDefault=none
MaxArraySize=1000
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=zentrope Nodes=$node Default=YES MaxTime=INFINITE State=UP OverSubscribe=YES
CONF
slurmctld -D -i -f "$SLURM_CONF" > "$work/slurmctld.out" 2>&1 &
daemons+=($!)
slurmd -D -f "$SLURM_CONF" -N "$node" > "$work/slurmd.out" 2>&1 &
daemons+=($!)
ready=""
for _ in $(seq 100); do
    if sinfo -h -o '%T' 2>/dev/null | grep -qE '^(idle|mixed|allocated)'; then ready=1; break; fi
    sleep 0.2
done
[ -n "$ready" ] || fail "the Slurm node did not come up: $(sinfo 2>&1)"

# The documents: generated ones, the shared corpus's, and damaged files.
docs="$work/docs"
"$app/zentrope-mkpub" corpus "$docs/generated" --count 240 --seed 16 >/dev/null || fail "zentrope-mkpub corpus failed"
if [ -d "$corpus/documents" ]; then
    cp -r "$corpus/documents" "$docs/corpus"
fi
mkdir -p "$docs/damaged"
head -c 3000 /dev/urandom > "$docs/damaged/noise.pub"
printf 'not a document at all\n' > "$docs/damaged/text.pub"
first=$(find "$docs/generated" -name '*.pub' | sort | head -n 1)
head -c 5000 "$first" > "$docs/damaged/truncated.pub"
damaged=("$docs/damaged/noise.pub" "$docs/damaged/text.pub" "$docs/damaged/truncated.pub")
find "$docs" -type f -iname '*.pub' > "$work/list.txt"
count=$(wc -l < "$work/list.txt")

# All tasks share one home, as on a cluster; nothing was set up in it.
export HOME="$work/home"
mkdir -p "$HOME"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_RUNTIME_DIR
export ZENTROPE_CONVERT="$app/zentrope-convert"
out="$work/out"
mkdir -p "$out"

"$app/zentrope-convert" --files-from "$work/list.txt" -o "$work/whole" -j "$cpus" > "$work/whole.log" 2>&1

job=$(cd "$out" && sbatch --parsable --array=0-3 --cpus-per-task=1 --mem-per-cpu=0 \
    "$source_dir/contrib/slurm/convert-array.sh" "$work/list.txt" "$out") || fail "sbatch refused the array"
job=${job%%;*}
for _ in $(seq 900); do
    [ -z "$(squeue -h -j "$job" 2>/dev/null)" ] && break
    sleep 1
done
[ -z "$(squeue -h -j "$job" 2>/dev/null)" ] && [ -n "$(ls "$out"/manifests/ 2>/dev/null)" ] || fail "the array did not finish"
(cd "$out" && "$source_dir/contrib/slurm/convert-array.sh" "$work/list.txt" "$out") > "$work/merge.log" 2>&1
cat "$work/merge.log"

# Every task ran and said which shard it took.
for task in 0 1 2 3; do
    log="$out/zentrope-convert-${job}_$task.log"
    grep -q "shard $task/4 (from the Slurm job array)" "$log" || fail "task $task did not take shard $task/4"
done

# The tasks' PDFs together are the unsharded run's: same names, same text.
(cd "$work/whole" && find . -type f | sort) > "$work/whole.names"
(cd "$out/pdf" && find . -type f | sort) > "$work/sharded.names"
diff "$work/whole.names" "$work/sharded.names" > /dev/null || fail "the shards' PDFs differ from an unsharded run's: $(diff "$work/whole.names" "$work/sharded.names" | head)"
[ "$(wc -l < "$work/whole.names")" -gt 200 ] || fail "too few PDFs: $(wc -l < "$work/whole.names")"
while read -r name; do
    cmp -s <(pdftotext "$work/whole/$name" - 2>/dev/null) <(pdftotext "$out/pdf/$name" - 2>/dev/null) \
        || fail "$name holds other text than the unsharded run's"
done < "$work/whole.names"

# The merged manifest: one record per document, every damaged one failed
# with its reason, and the totals printed in documents.
python3 - "$out/manifest.jsonl" "$count" "${damaged[@]}" <<'PY' || fail "the merged manifest is wrong"
import json, sys
path, count, damaged = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
records = {}
with open(path, encoding="utf-8") as manifest:
    for line in manifest:
        record = json.loads(line)
        records[record["input"]] = record
assert len(records) == count, (len(records), count)
for document in damaged:
    record = records[document]
    assert record["status"] == "failed" and record["reason"], record
converted = [r for r in records.values() if r["status"] == "converted"]
assert all(r["pages"] and r["pages"] > 0 and r["bytes"] > 0 for r in converted), "a converted record lacks pages or bytes"
assert {r["shard"] for r in records.values()} == {"0/4", "1/4", "2/4", "3/4"}
PY
failed=$(grep -c '"status":"failed"' "$out/manifest.jsonl")
converted=$(grep -c '"status":"converted"' "$out/manifest.jsonl")
grep -q "^$count documents: $converted converted, $failed failed, 0 skipped$" "$work/merge.log" \
    || fail "the totals are not printed as counted"
echo "PASS: $count documents in 4 Slurm tasks: $converted converted, $failed failed"
