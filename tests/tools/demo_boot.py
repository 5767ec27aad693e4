"""The demo's client run: when the run cannot go on (its log cannot be opened, its output cannot be
printed), the error comes back at once and no client or kill timer is left behind."""

import os
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing cached beside the script
sys.path.insert(0, sys.argv[1])  # the scripts folder
import demo  # noqa: E402


def broken_pipe(text="", **kwargs):
    """print, once the reader of the demo's output went away: the client's lines fail."""
    if str(text).startswith("["):
        raise BrokenPipeError("the reader of the demo's output went away")


def alive(pid_file):
    if not pid_file.exists():
        return False
    try:
        os.kill(int(pid_file.read_text()), 0)
        return True
    except (ProcessLookupError, ValueError):
        return False


failed = False
with tempfile.TemporaryDirectory() as folder:
    work = Path(folder)
    build = work / "build"
    (build / "app").mkdir(parents=True)
    client = build / "app" / "tarvix"
    pid_file = work / "client.pid"
    client.write_text(f"#!/bin/sh\necho $$ > '{pid_file}'\necho started\nexec sleep 30\n")
    client.chmod(0o755)

    def log_is_a_folder():
        (work / "boot1.log").mkdir()

    def output_is_closed():
        (work / "boot1.log").rmdir()
        demo.print = broken_pipe

    for name, prepare, expected in [("log_is_a_folder", log_is_a_folder, OSError),
                                    ("output_is_closed", output_is_closed, BrokenPipeError)]:
        prepare()
        began = time.monotonic()
        try:
            demo.boot(1, build, work, dict(os.environ), 20, work, [])
            got = None
        except Exception as problem:  # noqa: BLE001 - the kind is checked below
            got = problem
        time.sleep(0.2)
        problems = []
        if not isinstance(got, expected):
            problems.append(f"raised {got!r}")
        if time.monotonic() - began > 5:
            problems.append("took until the timeout")
        if alive(pid_file):
            problems.append("left its client running")
        if threading.active_count() != 1:
            problems.append("left its kill timer running")
        if problems:
            print(f"{name}: " + ", ".join(problems))
            failed = True
        for thread in threading.enumerate():
            if isinstance(thread, threading.Timer):
                thread.cancel()
        if alive(pid_file):
            os.kill(int(pid_file.read_text()), 9)
        pid_file.unlink(missing_ok=True)
sys.exit(1 if failed else 0)
