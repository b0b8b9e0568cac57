#!/usr/bin/env python3
"""The service's deployment recipes: contrib/kubernetes/serve.yaml parses as a
Deployment whose probes ask /healthz on the port the service listens on, whose
memory limit holds its workers at --max-memory each, whose grace period lets a
document finish, and a Service that reaches it; contrib/systemd/zentrope-serve.service
is a hardened unit. Each recipe's own arguments are then run here (on a
loopback port and a token of the test's) until /healthz answers and SIGTERM
ends the service cleanly.

    serve_recipes_test.py APP_DIR SOURCE_DIR
"""
import configparser
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import urllib.request

try:
    import yaml
except ImportError:
    print("SKIP: python3-yaml is not installed (scripts/debian-packages.txt lists it)")
    sys.exit(77)

app, source = sys.argv[1], sys.argv[2]


def option(arguments, name):
    """The value of --name=V or --name V (or -j V)."""
    for index, argument in enumerate(arguments):
        if argument.startswith(name + "="):
            return argument[len(name) + 1:]
        if argument == name:
            return arguments[index + 1]
    return None


def mebibytes(quantity):
    units = {"Mi": 1, "Gi": 1024}
    match = re.fullmatch(r"(\d+)(Mi|Gi)", quantity)
    assert match, quantity
    return int(match.group(1)) * units[match.group(2)]


def run_until_healthy(arguments, work):
    """Starts the service with the recipe's arguments, on a loopback port of
    its choosing, asks /healthz, and stops it with SIGTERM."""
    kept = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "--listen":
            skip = True
        elif not argument.startswith("--listen="):
            kept.append(argument)
    arguments = kept
    token = os.path.join(work, "token")
    with open(token, "w", encoding="utf-8") as file:
        file.write("recipe-token\n")
    arguments = ["--token-file=" + token if a.startswith("--token-file") else a for a in arguments]
    environment = dict(os.environ, TMPDIR=work)
    service = subprocess.Popen([os.path.join(app, "zentrope-serve"), "--listen=127.0.0.1:0"] + arguments,
                               stdout=subprocess.PIPE, text=True, env=environment)
    try:
        first = service.stdout.readline()
        port = re.search(r"http://127\.0\.0\.1:(\d+)/", first)
        assert port, first
        with urllib.request.urlopen("http://127.0.0.1:%s/healthz" % port.group(1), timeout=30) as answer:
            assert answer.status == 200 and b"ready" in answer.read()
    finally:
        service.send_signal(signal.SIGTERM)
        assert service.wait(timeout=60) == 0
    assert not [name for name in os.listdir(work) if name.startswith("zentrope-serve.")], "the private folder was left"


with open(os.path.join(source, "contrib/kubernetes/serve.yaml"), encoding="utf-8") as recipe:
    documents = list(yaml.safe_load_all(recipe))
deployment = next(d for d in documents if d["kind"] == "Deployment")
service = next(d for d in documents if d["kind"] == "Service")
pod = deployment["spec"]["template"]["spec"]
container = pod["containers"][0]
arguments = container["args"]
listen_port = int(option(arguments, "--listen").rsplit(":", 1)[1])
ports = {port["name"]: port["containerPort"] for port in container["ports"]}
for probe in ("readinessProbe", "livenessProbe"):
    get = container[probe]["httpGet"]
    assert get["path"] == "/healthz", (probe, get)
    assert ports.get(get["port"], get["port"]) == listen_port, (probe, get)
workers = int(option(arguments, "-j"))
max_memory = int(option(arguments, "--max-memory"))
limit = mebibytes(container["resources"]["limits"]["memory"])
assert limit >= workers * max_memory, "the memory limit does not hold %d workers of %d MB" % (workers, max_memory)
assert mebibytes(container["resources"]["requests"]["memory"]) <= limit
assert pod["terminationGracePeriodSeconds"] > int(option(arguments, "--document-timeout") or 120)
assert container["securityContext"]["readOnlyRootFilesystem"] is True
assert {m["mountPath"] for m in container["volumeMounts"]} >= {"/tmp"}, "the private folder needs a writable /tmp"
assert service["spec"]["selector"] == deployment["spec"]["selector"]["matchLabels"]
assert all(port["targetPort"] in ("http", listen_port) for port in service["spec"]["ports"])

unit = configparser.ConfigParser(strict=False, interpolation=None)
unit.optionxform = str
unit.read(os.path.join(source, "contrib/systemd/zentrope-serve.service"), encoding="utf-8")
settings = unit["Service"]
assert settings.get("DynamicUser") == "yes" or settings.get("User"), "the unit has no user of its own"
for key, value in {"ProtectSystem": "strict", "PrivateTmp": "yes", "NoNewPrivileges": "yes", "ProtectHome": "yes"}.items():
    assert settings.get(key) == value, (key, settings.get(key))
assert settings.get("KillSignal", "SIGTERM") == "SIGTERM"
unit_arguments = shlex.split(settings["ExecStart"])
assert unit_arguments[0].endswith("/zentrope-serve"), unit_arguments

with tempfile.TemporaryDirectory(prefix="zentrope-recipes.") as work:
    os.chmod(work, 0o700)
    run_until_healthy(arguments, work)
    run_until_healthy(unit_arguments[1:], work)
print("both recipes start a service that is ready and stops cleanly")
