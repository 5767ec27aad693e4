#!/bin/sh
# Each loopback tool writes the port it prints to --port-file, whole and with no temporary left
# beside it; a port file it cannot write stops it with status 1 and a message naming the file.
# usage: port_file.sh RESOURCE_SERVER REPORT_SERVER GAME_PEER
work=$(mktemp -d)
mkfifo "$work/input"
exec 3<>"$work/input"  # the game peer's standard input: open until the script ends
pids=
trap 'for p in $pids; do kill $p 2>/dev/null; done; rm -rf "$work"' EXIT
failed=0
problem() { echo "$1"; failed=1; }

check() {  # NAME COMMAND...
    name=$1
    shift
    out=$(timeout 10 "$@" --port-file "$work/missing/port" <&3 2>&1)
    status=$?
    [ $status -eq 1 ] && echo "$out" | grep -q "cannot write the port file $work/missing/port" ||
        problem "$name: status $status for a port file it cannot write: $out"

    "$@" --port-file "$work/$name.port" <&3 >"$work/$name.out" 2>&1 &
    pids="$pids $!"
    tries=0
    until [ -e "$work/$name.port" ] && [ -s "$work/$name.out" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ]; then problem "$name: no port file"; return; fi
        sleep 0.05
    done
    port=$(cat "$work/$name.port")
    [ "$(wc -l <"$work/$name.port")" -eq 1 ] && echo "$port" | grep -qx '[0-9][0-9]*' ||
        problem "$name: port file holds '$port'"
    grep -Eq "(:|port )$port([^0-9]|\$)" "$work/$name.out" || problem "$name: printed another port than $port"
    [ ! -e "$work/$name.port.tmp" ] || problem "$name: left its temporary port file"
}

check resource_server "$1" "$work"
check report_server "$2" --key 00112233445566778899aabbccddeeff
check game_peer "$3"
exit $failed
