#!/usr/bin/env python3
"""The boot demo: builds the sample data, starts the local stand-in services on 127.0.0.1 with
ephemeral ports, boots the client on it twice (the second boot finds everything in its cache), and
prints a summary of each boot: the files and bytes it downloaded and the time of each boot step.
Then it draws the sample UI screen (sample/scripts/ui_screen.lua) with uishot into WORK/ui-screen.png
and prints its path.

usage: scripts/demo.py BUILD_DIR [--work DIR] [--timeout SECONDS] [--boots N] [--development]
                       [--package SOURCE] [-- CLIENT_ARGUMENTS...]
       scripts/demo.py BUILD_DIR --stand-ins [--data ROOT] [--work DIR]

BUILD_DIR holds the built tools and the client (build/release). The client's data root is
WORK/sample-data (WORK defaults to BUILD_DIR/demo); every server's log and port file lands in WORK.
Arguments after "--" go to each client run (for example "--dt 0.02" for a stepped clock). With
--development the scripts are laid out as plain files for a development build ("mkpkg --dev") and the
client runs in the data root, where it finds them (builds without development mode find no scripts
there, and the boot fails). --package boots another package source than sample/package (its
scripts and built-in resources; the sample's resources and build settings stay). Exit status 0
when every boot ran to the sample's own quit, the first downloaded its start-up set, every later
one downloaded nothing and the picture was written; 1 otherwise; 2 for a bad command line.

With --stand-ins it only starts the stand-ins (the resource server on the sample's resources) and
runs them until SIGINT or SIGTERM, printing their ports. With --data ROOT it also points the data
root ROOT (built with mkres and mkpkg) at them: it writes app/Resources/AssetBundleServerURL.txt and
sets the service hosts in app/build-settings.txt, keeping the root's other settings; the report
server checks signatures with the root's TARVIX_SIGNING_KEY (the sample's when the root has none).
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
SAMPLE = SOURCE / "sample"
SIGNING_KEY_SETTING = "TARVIX_SIGNING_KEY"
UI_SCREEN_PICTURE = "ui-screen.png"
PORT_WAIT_S = 10

# Boot steps by the first client line that marks their start (a pattern searched in the line), in
# boot order. A step lasts until the next marked line that appeared; the last one ends when the client
# exits.
STEPS = [
    ("pre-roll", r"InitializeAssetBundleManager$"),
    ("version query", r"loading: 正在获取版本号"),
    ("manifest", r"loading: 正在获取版本信息"),
    ("download-list tables", r"Start load data ResourcesDownLoad$"),
    ("start-up set", r"loading: 正在下载必要资源"),
    ("scripts and tables", r"Start load data$"),
    ("hand-over", r"Initialize OK!!!$"),
    ("scripts' Main", r"Main runs at frame"),
    ("login", r"logging in to the game server"),
    ("quit", r"OnApplicationQuit after"),
]


def fail(message):
    print("demo: " + message, file=sys.stderr)
    return 1


class Service:
    """One stand-in process: its port from its port file, its output lines kept with the moment each
    arrived (time.monotonic) and copied into its log file."""

    def __init__(self, name, command, work, stdin=None):
        self.name = name
        self.log_path = work / (name + ".log")
        self.port_path = work / (name + ".port")
        self.port_path.unlink(missing_ok=True)
        self.lines = []  # (monotonic seconds, text)
        self.lock = threading.Lock()
        self.process = subprocess.Popen(command + ["--port-file", str(self.port_path)], stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, stdin=stdin, text=True, errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        with open(self.log_path, "w") as log:
            for text in self.process.stdout:
                with self.lock:
                    self.lines.append((time.monotonic(), text.rstrip("\n")))
                log.write(text)
                log.flush()

    def lines_with_times(self, start, end):
        with self.lock:
            return [(at, text) for at, text in self.lines if start <= at <= end]

    def lines_between(self, start, end):
        return [text for _, text in self.lines_with_times(start, end)]

    def wait_port(self):
        deadline = time.monotonic() + PORT_WAIT_S
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"{self.name} stopped at start (status {self.process.returncode}); "
                                   f"see {self.log_path}")
            if self.port_path.exists():
                text = self.port_path.read_text().strip()
                if not text.isdigit():
                    raise RuntimeError(f"{self.name} wrote '{text}' to {self.port_path}, not a port")
                return int(text)
            time.sleep(0.02)
        raise RuntimeError(f"{self.name} wrote no port within {PORT_WAIT_S} s")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.reader.join(5)


def served_files(lines):
    """(resource files, their bytes, manifest fetches, (first, last) moment of a resource file) among
    the resource server's timed "served <path> <bytes>" lines. The manifest ("VersionInfo_...") and
    the version fallback ("ResVersion") are no resources: the client asks for the manifest on every
    boot."""
    files = total = manifests = 0
    moments = []
    for at, line in lines:
        parts = line.split()
        if len(parts) != 3 or parts[0] != "served":
            continue
        name = parts[1].rsplit("/", 1)[-1]
        if name.startswith("VersionInfo_") or name == "ResVersion":
            manifests += 1
        else:
            files += 1
            total += int(parts[2])
            moments.append(at)
    return files, total, manifests, (min(moments), max(moments)) if moments else None


def count_starting(lines, prefix):
    return sum(1 for line in lines if line.startswith(prefix))


def build_sample_data(build, work, package, development):
    """The client's data root and the resource server's tree, from the sample sources."""
    root = work / "sample-data"
    resources = work / "resources"
    for folder in (root, resources):
        shutil.rmtree(folder, ignore_errors=True)
    run([build / "tools/mkres/mkres", "build", SAMPLE / "resources", resources])
    run([build / "tools/mkpkg/mkpkg"] + (["--dev"] if development else []) + [package, root])
    app, streaming = root / "app", root / "streaming"
    # Tables by their MD5 names beside the scripts; the package index and its files in the streaming
    # folder, where the loader reads them; the package image of the loading view beside them.
    for entry in (resources / "app").iterdir():
        if entry.is_file():
            shutil.copy2(entry, app / entry.name)
    shutil.rmtree(app / "Pkg", ignore_errors=True)
    streaming.mkdir(parents=True, exist_ok=True)
    shutil.copytree(resources / "streaming" / "Pkg", streaming / "Pkg")
    for entry in (SAMPLE / "streaming").iterdir():
        shutil.copy2(entry, streaming / entry.name)
    return root, resources / "server"


def run(command):
    subprocess.run([str(part) for part in command], check=True, stdout=subprocess.DEVNULL)


def settings_in(path):
    """NAME=value lines of a build settings file; none when it is missing."""
    lines = path.read_text().splitlines() if path.exists() else []
    return [line for line in lines if line.strip() and not line.lstrip().startswith("#")]


def sample_settings():
    """NAME=value lines of the sample's build settings."""
    return settings_in(SAMPLE / "package" / "build-settings.txt")


def resource_version():
    """The version statement of the sample's resource side file: the manifest the version service names."""
    for line in (SAMPLE / "resources" / "resources.txt").read_text().splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) == 2 and words[0] == "version":
            return words[1]
    raise RuntimeError("sample/resources/resources.txt names no version")


def setting(settings, wanted):
    """The value of one NAME=value line, or None."""
    for line in settings:
        name, _, value = line.partition("=")
        if name.strip() == wanted:
            return value.strip()
    return None


def signing_key(settings):
    key = setting(settings, SIGNING_KEY_SETTING)
    if key is None:
        raise RuntimeError(f"the sample's build settings lack {SIGNING_KEY_SETTING}")
    return key


def point_client_at(root, settings, resource_port, report_port):
    """Writes the addresses of the stand-ins where the client reads them: the resource server in the
    built-in text "AssetBundleServerURL" (the leading "|" asks for content-hash names and the signed
    version query), the plain-http report services in the build settings, which also keep the
    client's ordinary log lines (the boot's steps, the loading view's progress, the scripts' prints)."""
    (root / "app" / "Resources").mkdir(parents=True, exist_ok=True)
    (root / "app" / "Resources" / "AssetBundleServerURL.txt").write_text(f"|http://127.0.0.1:{resource_port}")
    host = f"127.0.0.1:{report_port}"
    services = [f"TARVIX_{service}_HOST={host}" for service in ("TELEMETRY", "ERROR_REPORT", "VERSION")]
    services.append("TARVIX_SERVICE_SCHEME=http")
    services.append("TARVIX_FULL_LOG=1")  # the boot's ordinary lines, which the entry component would drop
    replaced = {line.partition("=")[0] for line in services}
    kept = [line for line in settings if line.partition("=")[0].strip() not in replaced]
    (root / "app" / "build-settings.txt").write_text("\n".join(kept + services) + "\n")


def start_stand_ins(build, work, server_tree, key, services):
    """Starts the resource server on `server_tree`, the report server checking signatures with `key`
    and the game peer, appending each to `services`; returns (their ports by name, the peer's input,
    which it reads until it is closed)."""
    services.append(Service("resource_server", [str(build / "tools/resource_server/resource_server"),
                                                str(server_tree), "--log-served"], work))
    services.append(Service("report_server", [str(build / "tools/report_server/report_server"), "--key", key,
                                              "--manifest-version", resource_version(), "--log-requests"], work))
    peer_read, peer_input = os.pipe()
    try:
        services.append(Service("game_peer", [str(build / "tools/game_peer/game_peer"), "--protocols",
                                              str(SAMPLE / "game_peer.protocols")], work, stdin=peer_read))
        ports = {service.name: service.wait_port() for service in services}
    except BaseException:
        os.close(peer_input)
        raise
    finally:
        os.close(peer_read)
    print("stand-ins on 127.0.0.1: " + ", ".join(f"{name} {port}" for name, port in ports.items()), flush=True)
    return ports, peer_input


def stop_stand_ins(services, peer_input):
    if peer_input is not None:
        os.close(peer_input)
    for service in reversed(services):
        service.stop()


def run_stand_ins(build, work, root):
    """The stand-ins alone, until SIGINT or SIGTERM; `root`, when given, is pointed at them."""
    settings = settings_in(root / "app" / "build-settings.txt") if root else []
    key = setting(settings, SIGNING_KEY_SETTING)
    if key is None:
        key = signing_key(sample_settings())
        settings.append(f"{SIGNING_KEY_SETTING}={key}")
    resources = work / "resources"
    shutil.rmtree(resources, ignore_errors=True)
    run([build / "tools/mkres/mkres", "build", SAMPLE / "resources", resources])
    stop = threading.Event()
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, lambda *_: stop.set())
    services = []
    peer_input = None
    try:
        ports, peer_input = start_stand_ins(build, work, resources / "server", key, services)
        if root:
            point_client_at(root, settings, ports["resource_server"], ports["report_server"])
            print(f"{root} points at them; boot it with:\n  GAME_PEER_PORT={ports['game_peer']} "
                  f"{build / 'app/tarvix'} --data {root}", flush=True)
        print(f"their logs are in {work}; SIGINT or SIGTERM stops them", flush=True)
        while not stop.wait(0.2):
            for service in services:
                if service.process.poll() is not None:
                    raise RuntimeError(f"{service.name} stopped (status {service.process.returncode}); "
                                       f"see {service.log_path}")
    finally:
        stop_stand_ins(services, peer_input)
    return 0


def boot(number, build, root, environment, timeout, work, client_arguments):
    """Runs the client once, printing its lines with the seconds since its start; returns
    (status, lines as (seconds, text), monotonic start, seconds until exit)."""
    print(f"\n=== boot {number} ===", flush=True)
    command = [str(build / "app/tarvix"), "--data", str(root), "--frames", "1000000"] + client_arguments
    lines = []
    with open(work / f"boot{number}.log", "w") as log:
        start = time.monotonic()
        client = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=environment,
                                  text=True, errors="replace", cwd=root)
        timer = threading.Timer(timeout, client.kill)
        timer.start()
        try:
            for text in client.stdout:
                seconds = time.monotonic() - start
                text = text.rstrip("\n")
                lines.append((seconds, text))
                log.write(f"[{seconds:7.3f}] {text}\n")
                print(f"[{seconds:7.3f}] {text}", flush=True)
        except BaseException:
            client.kill()  # the run cannot go on: leave no client behind
            raise
        finally:
            status = client.wait()
            timer.cancel()
    elapsed = time.monotonic() - start
    if elapsed >= timeout:
        print(f"demo: boot {number} did not end within {timeout} s and was stopped", file=sys.stderr)
    return status, lines, start, elapsed


def step_times(lines, elapsed):
    """[(step, seconds or None)] from the first line of each step to the first line of the next."""
    found = []
    for name, marker in STEPS:
        at = next((seconds for seconds, text in lines if re.search(marker, text)), None)
        found.append((name, at))
    marks = [(name, at) for name, at in found if at is not None]
    marks.sort(key=lambda mark: mark[1])
    durations = {}
    for i, (name, at) in enumerate(marks):
        end = marks[i + 1][1] if i + 1 < len(marks) else elapsed
        durations[name] = end - at
    return [(name, durations.get(name)) for name, _ in STEPS]


def seconds(value):
    return f"{value:.3f}" if value is not None else "-"


# The summary's rows: a label and how a boot's result shows in it.
SUMMARY_ROWS = [
    ("exit status", lambda r: str(r["status"])),
    ("files downloaded", lambda r: str(r["files"])),
    ("bytes downloaded", lambda r: str(r["bytes"])),
    ("manifest fetches", lambda r: str(r["manifests"])),
    ("downloads from (s)", lambda r: seconds(r["downloads"] and r["downloads"][0])),
    ("downloads until (s)", lambda r: seconds(r["downloads"] and r["downloads"][1])),
    ("version queries", lambda r: str(r["version"])),
    ("telemetry posts", lambda r: str(r["telemetry"])),
    ("error reports", lambda r: str(r["errors"])),
    ("game-server calls", lambda r: str(r["calls"])),
    ("whole run (s)", lambda r: seconds(r["elapsed"])),
] + [(name + " (s)", lambda r, index=index: seconds(r["steps"][index][1])) for index, (name, _) in enumerate(STEPS)]


def summary(results):
    print("\n=== summary ===")
    print(f"{'':24}" + "".join(f"{'boot ' + str(n):>12}" for n in range(1, len(results) + 1)))
    for label, shown in SUMMARY_ROWS:
        print(f"{label:24}" + "".join(f"{shown(r):>12}" for r in results))


def draw_ui_screen(build, work):
    """The sample UI screen drawn by the rasterizer (uishot) into WORK/ui-screen.png, whose path it
    prints; the problems it met."""
    print("\n=== UI screen ===", flush=True)
    picture = work / UI_SCREEN_PICTURE
    command = [build / "tools/uishot/uishot", SAMPLE / "scripts/ui_screen.lua", picture]
    with open(work / "ui-screen.log", "w") as log:
        status = subprocess.run([str(part) for part in command], stdout=subprocess.DEVNULL, stderr=log).returncode
    if status != 0:
        return [f"uishot ended with status {status}; see {work / 'ui-screen.log'}"]
    print(f"the sample UI screen, drawn by the rasterizer: {picture}", flush=True)
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path)
    parser.add_argument("--work", type=Path)
    parser.add_argument("--timeout", type=float, default=120.0)
    parser.add_argument("--boots", type=int, default=2, choices=range(1, 10), metavar="N")
    parser.add_argument("--development", action="store_true")
    parser.add_argument("--package", type=Path, default=SAMPLE / "package")
    parser.add_argument("--stand-ins", action="store_true")
    parser.add_argument("--data", type=Path)
    argv = sys.argv[1:]
    split = argv.index("--") if "--" in argv else len(argv)
    args = parser.parse_args(argv[:split])
    args.client_arguments = argv[split + 1:]
    build = args.build.resolve()
    work = (args.work or build / "demo").resolve()
    work.mkdir(parents=True, exist_ok=True)
    if args.data and not args.stand_ins:
        parser.error("--data goes with --stand-ins")
    if args.data and not (args.data / "app").is_dir():
        parser.error(f"{args.data} holds no application package folder app (mkpkg SOURCE {args.data} makes it)")
    if args.stand_ins:
        try:
            return run_stand_ins(build, work, args.data.resolve() if args.data else None)
        except (RuntimeError, OSError, subprocess.CalledProcessError) as problem:
            return fail(str(problem))

    services = []
    peer_input = None
    try:
        settings = sample_settings()
        root, server_tree = build_sample_data(build, work, args.package.resolve(), args.development)
        ports, peer_input = start_stand_ins(build, work, server_tree, signing_key(settings), services)
        resource, report, peer = services
        point_client_at(root, settings, ports["resource_server"], ports["report_server"])
        environment = dict(os.environ, GAME_PEER_HOST="127.0.0.1", GAME_PEER_PORT=str(ports["game_peer"]))

        runs = [boot(number, build, root, environment, args.timeout, work, args.client_arguments)
                for number in range(1, args.boots + 1)]
        time.sleep(0.3)  # the servers' lines of the last requests
        # A server line belongs to the boot that ran last before it arrived.
        ends = [start for _, _, start, _ in runs[1:]] + [time.monotonic()]
        results = []
        for (status, lines, start, elapsed), end in zip(runs, ends):
            files, total, manifests, moments = served_files(resource.lines_with_times(start, end))
            reports = report.lines_between(start, end)
            results.append({
                "status": status, "files": files, "bytes": total, "manifests": manifests, "elapsed": elapsed,
                "downloads": (moments[0] - start, moments[1] - start) if moments else None,
                "version": count_starting(reports, "version "), "telemetry": count_starting(reports, "telemetry "),
                "errors": count_starting(reports, "error-report "),
                "calls": count_starting(peer.lines_between(start, end), "call "),
                "steps": step_times(lines, elapsed)})
    except (RuntimeError, OSError, subprocess.CalledProcessError) as problem:
        return fail(str(problem))
    finally:
        stop_stand_ins(services, peer_input)

    summary(results)
    problems = [f"boot {n} ended with status {r['status']}" for n, r in enumerate(results, 1) if r["status"] != 0]
    problems += draw_ui_screen(build, work)
    if results[0]["files"] == 0:
        problems.append("boot 1 downloaded nothing")
    for number, result in enumerate(results, 1):
        if result["calls"] == 0:
            problems.append(f"boot {number} made no call to the game server: the sample's Main did not log in")
    for number, result in enumerate(results[1:], 2):
        if result["files"] != 0:
            problems.append(f"boot {number} downloaded {result['files']} files; its cache should have held them")
    for problem in problems:
        fail(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
