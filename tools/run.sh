#!/bin/sh
# Starts the program from its folder. Without a display it runs under Xvfb, saves a
# screenshot of the screen once the main window is up, prints where, and ends the program.
set -u
dist=$(cd "$1" && pwd)
file=${2:-}
if [ -z "$file" ] && [ -x "$dist/mkfixture" ]; then
    file="$dist/Data/sample.plr"
    mkdir -p "$dist/Data"
    [ -f "$file" ] || "$dist/mkfixture" plr "$file" >/dev/null
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$dist/tavlo" ${file:+"$file"}
fi
shot="$dist/screenshot.png"
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR="$runtime"
fi
Xvfb :77 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; [ -n "$runtime" ] && rm -rf "$runtime"' EXIT
sleep 1
DISPLAY=:77 "$dist/tavlo" ${file:+"$file"} &
app=$!
sleep 4
DISPLAY=:77 import -window root "$shot"
kill $app 2>/dev/null
wait $app 2>/dev/null
echo "screenshot of the main window: $shot"
