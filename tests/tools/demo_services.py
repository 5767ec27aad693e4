"""The demo's stand-in processes: the port a service writes is read back; a service that stops at
start, writes something else than a port, or writes nothing fails with an error naming it."""

import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing cached beside the script
sys.path.insert(0, sys.argv[1])  # the scripts folder
import demo  # noqa: E402

demo.PORT_WAIT_S = 2
# Each fake service gets "--port-file PATH" appended: $2 in the shell text.
CASES = [
    ("writes_a_port", "echo 4321 > \"$2\"; exec sleep 5", 4321),
    ("stops_at_start", "exit 3", "stopped at start (status 3)"),
    ("writes_no_port", "echo garbage > \"$2\"; exec sleep 5", "wrote 'garbage'"),
    ("writes_nothing", "exec sleep 5", "wrote no port within 2 s"),
]

failed = False
with tempfile.TemporaryDirectory() as work:
    for name, script, expected in CASES:
        service = demo.Service(name, ["sh", "-c", script, "sh"], Path(work))
        try:
            got = service.wait_port()
        except Exception as problem:  # noqa: BLE001 - any other kind of error is a failure too
            got = problem
        service.stop()
        good = got == expected if isinstance(expected, int) else (
            isinstance(got, RuntimeError) and expected in str(got) and name in str(got))
        if not good:
            print(f"{name}: expected {expected!r}, got {got!r}")
            failed = True
sys.exit(1 if failed else 0)
