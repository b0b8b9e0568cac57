#!/usr/bin/env python3
"""Benchmark: zentrope-serve under load, beside zentrope-convert on the same
documents. Makes DOCUMENTS documents (default 200) with zentrope-mkpub,
converts them with zentrope-convert -j JOBS (default: the number of cores),
then posts them one per request from CLIENTS clients at once (default 4) to
a zentrope-serve -j JOBS on a loopback port, and reports documents per
second of each (aim: the service within 20% of the converter), the 95th
percentile of the request latency, and the resident memory of the service
and of its stand-ins sampled as the documents end, the mean of the first 50
beside that of the last 50 (aim: flat). Bounded: DOCUMENTS requests, each
given at most 120 s; loopback only.

    bench/serve_load.py [DOCUMENTS] [CLIENTS] [JOBS]
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import uuid

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
app = os.path.join(root, "build", "app")
count = int(sys.argv[1]) if len(sys.argv) > 1 else 200
clients = int(sys.argv[2]) if len(sys.argv) > 2 else 4
jobs = int(sys.argv[3]) if len(sys.argv) > 3 else os.cpu_count()


def resident_kilobytes_below(folder):
    """The resident memory of the service (whose temporary folder is
    `folder`) and that of the stand-ins it runs (whose runtime folder is
    below it), apart."""
    service = stand_ins = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as file:
                environment = file.read().split(b"\0")
            with open("/proc/%s/status" % pid) as file:
                status = file.read()
        except OSError:
            continue
        match = re.search(r"VmRSS:\s+(\d+) kB", status)
        kilobytes = int(match.group(1)) if match else 0
        if any(v.startswith(b"XDG_RUNTIME_DIR=" + folder.encode() + b"/") for v in environment):
            stand_ins += kilobytes
        elif b"TMPDIR=" + folder.encode() in environment:
            service += kilobytes
    return service, stand_ins


def post(port, name, path):
    boundary = uuid.uuid4().hex
    with open(path, "rb") as file:
        data = file.read()
    body = (b"--" + boundary.encode() + b"\r\nContent-Disposition: form-data; name=\"document\"; filename=\"" + name.encode()
            + b"\"\r\nContent-Type: application/octet-stream\r\n\r\n" + data + b"\r\n--" + boundary.encode() + b"--\r\n")
    request = urllib.request.Request("http://127.0.0.1:%d/api/convert" % port, data=body,
                                     headers={"Content-Type": "multipart/form-data; boundary=" + boundary})
    started = time.monotonic()
    with urllib.request.urlopen(request, timeout=120) as answer:
        pdf = answer.read()
        assert answer.status == 200 and pdf.startswith(b"%PDF"), (name, answer.status)
    return time.monotonic() - started


def main():
    with tempfile.TemporaryDirectory(prefix="zs-bench.", dir="/tmp") as work:
        environment = dict(os.environ, HOME=os.path.join(work, "home"), TMPDIR=work)
        environment.pop("XDG_RUNTIME_DIR", None)
        os.makedirs(environment["HOME"])
        documents_folder = os.path.join(work, "docs")
        subprocess.run([os.path.join(app, "zentrope-mkpub"), "corpus", documents_folder, "--count", str(count), "--seed", "25"],
                       check=True, stdout=subprocess.DEVNULL, env=environment)
        documents = sorted(os.path.join(folder, name) for folder, _, names in os.walk(documents_folder)
                           for name in names if name.lower().endswith(".pub"))[:count]

        started = time.monotonic()
        subprocess.run([os.path.join(app, "zentrope-convert"), "-j", str(jobs), "-o", os.path.join(work, "pdf")] + documents,
                       check=True, stdout=subprocess.DEVNULL, env=environment)
        convert_rate = len(documents) / (time.monotonic() - started)

        service = subprocess.Popen([os.path.join(app, "zentrope-serve"), "--listen=127.0.0.1:0", "-j", str(jobs)],
                                   stdout=subprocess.PIPE, text=True, env=environment)
        try:
            port = int(re.search(r"http://127\.0\.0\.1:(\d+)/", service.stdout.readline()).group(1))
            latencies = []
            memory = []
            lock = threading.Lock()
            shares = [documents[index::clients] for index in range(clients)]

            def client(share):
                for path in share:
                    took = post(port, os.path.basename(path), path)
                    kilobytes = resident_kilobytes_below(work)
                    with lock:
                        latencies.append(took)
                        memory.append(kilobytes)

            started = time.monotonic()
            threads = [threading.Thread(target=client, args=(share,)) for share in shares]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            serve_rate = len(latencies) / (time.monotonic() - started)
        finally:
            service.send_signal(signal.SIGTERM)
            stopped = service.wait(timeout=120)

        assert len(latencies) == len(documents), "some requests failed"
        p95 = statistics.quantiles(latencies, n=20)[18]
        def mean_megabytes(samples, part):
            return statistics.mean(sample[part] for sample in samples) / 1024
        print("documents: %d, clients: %d, workers: %d" % (len(documents), clients, jobs))
        print("zentrope-convert: %.1f documents/s" % convert_rate)
        print("zentrope-serve:   %.1f documents/s (%.0f%% of zentrope-convert)" % (serve_rate, 100 * serve_rate / convert_rate))
        print("latency: median %.3f s, 95th percentile %.3f s" % (statistics.median(latencies), p95))
        for part, label in ((0, "the service"), (1, "its stand-ins")):
            print("memory of %s: first 50 %.0f MB, last 50 %.0f MB" % (label, mean_megabytes(memory[:50], part),
                                                                       mean_megabytes(memory[-50:], part)))
        print("service ended with status %d" % stopped)


main()
