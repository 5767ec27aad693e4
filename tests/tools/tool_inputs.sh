#!/bin/sh
# The tools on the command line: --help prints the usage on standard output with status 0 (the usage
# names the formats it takes); bad input is refused with status 2 and a message naming it; mkres
# leaves its side file out of the resources however --side names it.
# usage: tool_inputs.sh MKRES MKPKG RESOURCE_SERVER REPORT_SERVER GAME_PEER SAMPLE_RESOURCES
mkres=$1 mkpkg=$2 resource_server=$3 report_server=$4 game_peer=$5 sample=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
problem() { echo "$1"; failed=1; }

# expect STATUS PATTERN COMMAND...: the status, and PATTERN (grep -E) in the whole output.
expect() {
    want=$1 pattern=$2
    shift 2
    out=$(timeout 10 "$@" </dev/null 2>&1)
    status=$?
    [ $status -eq "$want" ] && echo "$out" | grep -Eq "$pattern" ||
        problem "$*: status $status (want $want), output lacks '$pattern': $out"
}

# --help on standard output, status 0.
for tool in "$mkres" "$mkpkg" "$resource_server" "$report_server" "$game_peer"; do
    out=$("$tool" --help 2>/dev/null </dev/null)
    status=$?
    [ $status -eq 0 ] && echo "$out" | grep -q '^usage: ' || problem "$tool --help: status $status: $out"
done
expect 0 'client ID NAME SIGNATURE' "$game_peer" --help
expect 0 'server NAME SIGNATURE' "$game_peer" --help
expect 0 '^bundle KIND: text, bytes, template, texture, sprite' "$mkres" --help

# Bad input.
expect 2 "the root '$work/none' is no folder" "$resource_server" "$work/none"
printf '# ok\nclient 1 Login sIs\nclient one Login sIs\n' >"$work/protocols"
expect 2 "line 3: cannot read 'client one Login sIs'" "$game_peer" --protocols "$work/protocols"
printf 'server Login\n' >"$work/short"
expect 2 "line 1: cannot read 'server Login'" "$game_peer" --protocols "$work/short"
expect 2 "unknown argument '--bogus'" "$report_server" --bogus
expect 2 "has an unknown kind" "$mkres" bundle "$work/b" nothing:a="$work/protocols"
expect 2 "^bundle KIND: text, bytes," "$mkres" bundle "$work/b" nothing:a="$work/protocols"

# The side file is no resource, whether --side gives it relative or absolute.
cp -r "$sample" "$work/source"
for side in resources.txt ./resources.txt "$work/source/resources.txt"; do
    rm -rf "$work/out"
    expect 0 '^13 resources' "$mkres" build "$work/source" "$work/out" --side "$side"
done
exit $failed
