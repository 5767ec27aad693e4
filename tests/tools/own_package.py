"""A package of one's own, as the README takes it: mkres and mkpkg build the data root, the demo's
stand-ins alone point it at themselves, the client boots on it and runs its Main, and SIGTERM stops
the stand-ins with status 0.
usage: own_package.py BUILD_DIR SOURCE_DIR"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

build, source = Path(sys.argv[1]), Path(sys.argv[2])
MAIN = 'function Main() print("my own package runs") Export2Lua.ApplicationQuit() end\n'
SETTINGS = "TARVIX_APP_ID=10001\nTARVIX_SIGNING_KEY=ffeeddccbbaa99887766554433221100\n"


def run(*command):
    subprocess.run([str(part) for part in command], check=True, stdout=subprocess.DEVNULL)


with tempfile.TemporaryDirectory() as temporary:
    work = Path(temporary)
    package, root = work / "package", work / "root"
    shutil.copytree(source / "sample/package/Resources", package / "Resources")
    (package / "script").mkdir()
    (package / "script/Main.lua").write_text(MAIN)
    (package / "build-settings.txt").write_text(SETTINGS)
    run(build / "tools/mkres/mkres", "build", source / "sample/resources", root)
    run(build / "tools/mkpkg/mkpkg", package, root)

    stand_ins = subprocess.Popen([sys.executable, str(source / "scripts/demo.py"), str(build), "--stand-ins",
                                  "--data", str(root), "--work", str(work / "stand-ins")],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = []
    try:
        for line in stand_ins.stdout:
            lines.append(line)
            if "SIGINT or SIGTERM stops them" in line:
                break
        peer_port = next((line.split("GAME_PEER_PORT=")[1].split()[0] for line in lines if "GAME_PEER_PORT=" in line),
                         None)
        if peer_port is None:
            sys.exit("the stand-ins did not start:\n" + "".join(lines))
        settings = (root / "app/build-settings.txt").read_text()
        if "TARVIX_SIGNING_KEY=ffeeddccbbaa99887766554433221100" not in settings or "TARVIX_VERSION_HOST=" not in settings:
            sys.exit("the root's settings were not kept or not pointed at the stand-ins:\n" + settings)
        client = subprocess.run([str(build / "app/tarvix"), "--data", str(root), "--frames", "100000"],
                                env=dict(os.environ, GAME_PEER_PORT=peer_port), capture_output=True, text=True,
                                timeout=120)
        output = client.stdout + client.stderr
        if client.returncode != 0 or "my own package runs" not in output:
            sys.exit(f"the client ended with status {client.returncode}:\n{output}")
    finally:
        stand_ins.send_signal(signal.SIGTERM)
        try:
            status = stand_ins.wait(20)
        except subprocess.TimeoutExpired:
            stand_ins.kill()
            sys.exit("the stand-ins did not stop on SIGTERM")
    if status != 0:
        sys.exit(f"the stand-ins ended with status {status}:\n" + "".join(lines) + stand_ins.stdout.read())
print("own package booted against the stand-ins")
