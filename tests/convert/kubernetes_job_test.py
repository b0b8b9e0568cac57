#!/usr/bin/env python3
"""The Kubernetes recipe: contrib/kubernetes/convert-job.yaml parses as an
Indexed Job whose --shards equals its completions, and its command, run here
with JOB_COMPLETION_INDEX set for each index in turn (the volume /data being
a temporary folder and the converter the one just built), converts each
document exactly once, under the names an unsharded run gives.

    kubernetes_job_test.py APP_DIR SOURCE_DIR
"""
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

try:
    import yaml
except ImportError:
    print("SKIP: python3-yaml is not installed (scripts/debian-packages.txt lists it)")
    sys.exit(77)

app, source = sys.argv[1], sys.argv[2]
with open(os.path.join(source, "contrib/kubernetes/convert-job.yaml"), encoding="utf-8") as manifest:
    job = yaml.safe_load(manifest)

assert job["kind"] == "Job" and job["apiVersion"] == "batch/v1", job
spec = job["spec"]
assert spec["completionMode"] == "Indexed", spec
completions = spec["completions"]
container = spec["template"]["spec"]["containers"][0]
command = container["command"]
assert command[:2] == ["/bin/sh", "-c"], command
script = command[2]
words = shlex.split(script.replace("${JOB_COMPLETION_INDEX}", "INDEX"))
assert words[words.index("--shards") + 1] == str(completions), "--shards differs from the Job's completions"
assert "--shard" in words and words[words.index("--shard") + 1] == "auto"
mounts = {mount["mountPath"] for mount in container["volumeMounts"]}
assert mounts == {"/data"}, mounts

work = tempfile.mkdtemp(prefix="zentrope-kubernetes.")
try:
    data = os.path.join(work, "data")
    docs = os.path.join(data, "docs")
    subprocess.run([os.path.join(app, "zentrope-mkpub"), "corpus", docs, "--count", "40", "--seed", "11"],
                   check=True, stdout=subprocess.DEVNULL)
    documents = sorted(os.path.join(folder, name) for folder, _, names in os.walk(docs)
                       for name in names if name.lower().endswith(".pub"))
    # The list on the volume, its paths as this machine sees the volume.
    with open(os.path.join(data, "docs.txt"), "w", encoding="utf-8") as listing:
        listing.writelines(document + "\n" for document in documents)

    environment = dict(os.environ, PATH=app + os.pathsep + os.environ.get("PATH", ""), HOME=os.path.join(work, "home"))
    environment.pop("QT_QPA_PLATFORM", None)
    local_script = script.replace("/data", data)
    for index in range(completions):
        run = subprocess.run(["/bin/sh", "-c", local_script], env=dict(environment, JOB_COMPLETION_INDEX=str(index)),
                             capture_output=True, text=True)
        assert run.returncode == 0, (index, run.stdout, run.stderr)
        assert f"shard {index}/{completions} (from JOB_COMPLETION_INDEX)" in run.stdout, run.stdout

    whole = os.path.join(work, "whole")
    subprocess.run([os.path.join(app, "zentrope-convert"), "-o", whole, "--files-from", os.path.join(data, "docs.txt")],
                   env=environment, check=True, stdout=subprocess.DEVNULL)

    records = []
    for name in sorted(os.listdir(os.path.join(data, "out/manifests"))):
        with open(os.path.join(data, "out/manifests", name), encoding="utf-8") as part:
            records += [json.loads(line) for line in part]
    converted = sorted(record["input"] for record in records if record["status"] == "converted")
    assert converted == documents, "a document was converted twice or not at all"
    assert sorted(os.listdir(os.path.join(data, "out/pdf"))) == sorted(os.listdir(whole))
    print(f"PASS: {len(documents)} documents in {completions} indexed pods, each converted once")
finally:
    shutil.rmtree(work)
