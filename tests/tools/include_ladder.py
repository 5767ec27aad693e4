#!/usr/bin/env python3
"""Fails when an include runs against the layer order: a library may include only itself and the
libraries below it, and the folders of the platform layer and of the bridge form ladders of their own. Usage: include_ladder.py SRC"""
import pathlib
import re
import sys

# Lowest first; a library may include the ones before it.
LIBRARIES = ["platform", "bridge", "shell", "script_api", "resources", "net", "ui", "world", "voice"]
# Folder rungs inside a library; a folder may include its own rung and those below. In the bridge:
# state, marshal and handles below binding, below threads, below binders, below server.
RUNGS = {
    "platform": {"core": 0, "engine": 1, "uikit": 2, "tween": 2, "web": 2, "device": 2, "native": 3},
    "bridge": {"lua": 0, "state": 1, "marshal": 1, "handles": 1, "valuetypes": 1, "binding": 2,
               "threads": 3, "binders": 4, "server": 5},
}
# The upward includes that must stay: the pushers hand methods to the reflection fallback, a
# delegate's release clears its bridge entry, and the engine wrappers reach the main state.
ALLOWED = {
    "bridge/state/TarvixStatePushers.cpp -> bridge/binding/TarvixVarObject.hpp",
    "bridge/handles/LuaDelegate.cpp -> bridge/binding/DelegateBridge.hpp",
    "bridge/binders/EngineServiceWrappers.cpp -> bridge/server/TarvixSvr.hpp",
}
INCLUDE = re.compile(r'#include "(\w+)/([\w./]+)"')


def rank(order, name):
    return order.index(name) if name in order else None


def faults(src):
    found = []
    for path in sorted(src.rglob("*.[ch]pp")):
        relative = path.relative_to(src)
        library = relative.parts[0]
        for line in path.read_text(encoding="utf-8").splitlines():
            match = INCLUDE.match(line)
            if not match:
                continue
            target, rest = match.groups()
            here, there = rank(LIBRARIES, library), rank(LIBRARIES, target)
            if here is not None and there is not None and there > here:
                found.append(f"{relative}: {library} includes {target}/{rest}")
            rungs = RUNGS.get(library) if library == target else None
            if rungs and len(relative.parts) > 2:
                rung, target_rung = relative.parts[1], rest.split("/")[0]
                upward = rungs.get(target_rung, 0) > rungs.get(rung, 0)
                if upward and f"{relative} -> {target}/{rest}" not in ALLOWED:
                    found.append(f"{relative}: {library}/{rung} includes {target}/{rest}")
    return found


def main():
    found = faults(pathlib.Path(sys.argv[1]))
    for fault in found:
        print(fault)
    if found:
        sys.exit(1)
    print("includes follow the layer order")


if __name__ == "__main__":
    main()
