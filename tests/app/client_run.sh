#!/bin/sh
# Runs the client once on a data root laid out for the client tests: the package PACKAGE (mkpkg,
# with --dev the development layout) with the resource set RESOURCES (mkres) packaged beside it, and
# a resource server on 127.0.0.1 serving the set's server tree, which also answers the version
# query's fallback. The working directory of the client is the data root. Prints the client's
# output and exits with its status.
# usage: client_run.sh MKPKG MKRES RESOURCE_SERVER PACKAGE RESOURCES [--dev] -- CLIENT_ARGUMENTS...
mkpkg=$1 mkres=$2 server=$3 package=$4 resources=$5
shift 5
layout=
if [ "$1" = "--dev" ]; then layout=--dev; shift; fi
[ "$1" = "--" ] && shift
work=$(mktemp -d)
root=$work/root
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
"$mkres" build "$resources" "$work/res" >/dev/null || exit 3
"$mkpkg" $layout "$package" "$root" >/dev/null || exit 3
find "$work/res/app" -maxdepth 1 -type f -exec cp {} "$root/app/" \;
mkdir -p "$root/streaming" && cp -r "$work/res/streaming/Pkg" "$root/streaming/Pkg"
"$server" "$work/res/server" --port-file "$work/port" >/dev/null 2>&1 &
pid=$!
tries=0
until [ -s "$work/port" ]; do
    tries=$((tries + 1)); if [ $tries -gt 400 ]; then exit 3; fi; sleep 0.05
done
port=$(cat "$work/port")
mkdir -p "$root/app/Resources"
printf '|http://127.0.0.1:%s' "$port" > "$root/app/Resources/AssetBundleServerURL.txt"
printf 'TARVIX_VERSION_HOST=127.0.0.1:%s\nTARVIX_SERVICE_SCHEME=http\nTARVIX_FULL_LOG=1\n' "$port" >> "$root/app/build-settings.txt"
cd "$root" && "$TARVIX" --data . "$@" 2>&1
