#!/usr/bin/env bash
# Window figures under Xvfb with Mesa's software renderer: the game's first scene (the garage
# "Menu1") and level 0 of the level scene "V1" (a fresh data folder starts there) next to
# bench/BareWindow.cpp (plain SDL2 + OpenGL, one lit cube, the same window size).
#
#   start-up   wall time of a whole run of one frame (process start to exit, the first frame
#              presented), the median of RUNS runs; and the time to the first presented frame
#              that each program measures from its own start
#   frame      the median frame time of FRAMES frames without vsync, as each program prints it;
#              level 0 is drawn with its HUD (its tutorial dismissed), the car standing at its start, in the day look
#              (V1) and the evening look (V2); a standing world is copied from its picture
#              (engine/window/src/render/WorldPicture.h), so "driving" gives V1's frame while the
#              car drives off and a finger swings the camera (an input script): the world is
#              drawn anew every frame;
#              "with --fxaa" is level 0 of V1 again, with the post-process anti-aliasing
#   draws      the draw calls of the last V1 frame: the world's view (with the sky) and the
#              sun's shadow pass
#
# Build the default preset first (./run play --help does), then:
#   bench/window.sh [RUNS] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
frames=${2:-600}
game=build/default/app/parking
bare=build/default/bench/bare_window
data=$(mktemp -d)
exec 3> "$data/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 100); do [ -s "$data/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$data/display")"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
wall() {  # seconds of one whole run of "$@"
    local a b
    a=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    b=$(date +%s.%N)
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", b - a }'
}
field() { sed -n "s/.*$1 \([0-9.]*\) ms.*/\1/p"; }

# A data folder of a player who has started once and dismissed the tutorial of level 0, so
# that the level's rows time the level as it is played, not the paused tutorial over it.
played_before() {
    "$game" --no-vsync --data-dir "$1" --frames 1 >/dev/null 2>&1
    python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("insert or replace into prefs values (?, ?)", ("TUTORIAL_SEEN", 1))
db.commit()' "$1/prefs.sqlite"
}
for dir in level evening driving fxaa; do played_before "$data/$dir"; done

game_args=(--no-vsync --data-dir "$data/game")
"$game" "${game_args[@]}" --frames 1 >/dev/null 2>&1  # warm the file cache for both
"$bare" --no-vsync --frames 1 >/dev/null 2>&1

game_wall=$(for _ in $(seq "$runs"); do wall "$game" "${game_args[@]}" --frames 1; done | median)
bare_wall=$(for _ in $(seq "$runs"); do wall "$bare" --no-vsync --frames 1; done | median)
game_first=$(for _ in $(seq "$runs"); do "$game" "${game_args[@]}" --frames 1 --timings 2>/dev/null | field "first frame"; done | median)
bare_first=$(for _ in $(seq "$runs"); do "$bare" --no-vsync --frames 1 | field "first frame"; done | median)
game_frame=$("$game" "${game_args[@]}" --frames "$frames" --timings 2>/dev/null | field "median frame")
level_run=$("$game" --no-vsync --data-dir "$data/level" --scene V1 --frames "$frames" --timings 2>/dev/null)
level_frame=$(echo "$level_run" | field "median frame")
level_draws=$(echo "$level_run" | sed -n 's/.*drew \([0-9]*\) world draws.*/\1/p')
shadow_draws=$(echo "$level_run" | sed -n 's/.* and \([0-9]*\) shadow-pass draws.*/\1/p')
evening_run=$("$game" --no-vsync --data-dir "$data/evening" --scene V2 --frames "$frames" --timings 2>/dev/null)
evening_frame=$(echo "$evening_run" | field "median frame")
{  # the car drives off while a finger swings the camera round it and back, again and again
    printf 'press throttle\npress LeftShift\npress left\n'
    for _ in $(seq 60); do printf 'drag 60 480 380 480 0.5\ndrag 380 480 60 480 0.5\n'; done
} > "$data/drive.script"
driving_frame=$("$game" --no-vsync --data-dir "$data/driving" --scene V1 --frames "$frames" --timings \
    --input-script "$data/drive.script" 2>/dev/null | field "median frame")
fxaa_frame=$("$game" --no-vsync --data-dir "$data/fxaa" --scene V1 --frames "$frames" --timings \
    --fxaa 2>/dev/null | field "median frame")
bare_frame=$("$bare" --no-vsync --frames "$frames" | field "median frame")

awk -v gw="$game_wall" -v bw="$bare_wall" -v gf="$game_first" -v bf="$bare_first" \
    -v gm="$game_frame" -v lm="$level_frame" -v em="$evening_frame" -v bm="$bare_frame" \
    -v dm="$driving_frame" -v fm="$fxaa_frame" \
    -v ld="$level_draws" -v sd="$shadow_draws" -v runs="$runs" -v frames="$frames" 'BEGIN {
    printf "%-34s %10s %10s %7s\n", "", "game", "bare", "ratio"
    printf "%-34s %8.1f ms %7.1f ms %6.2fx\n", "start-up, whole run of 1 frame", gw * 1000, bw * 1000, gw / bw
    printf "%-34s %8.1f ms %7.1f ms %6.2fx\n", "start to first presented frame", gf, bf, gf / bf
    printf "%-34s %8.3f ms %7.3f ms %6.2fx\n", "median frame of the garage", gm, bm, gm / bm
    printf "%-34s %8.3f ms %7.3f ms %6.2fx\n", "median frame of level 0 (V1)", lm, bm, lm / bm
    printf "%-34s %8.3f ms %7.3f ms %6.2fx\n", "median frame of level 0 (V2)", em, bm, em / bm
    printf "%-34s %8.3f ms %7.3f ms %6.2fx\n", "median frame of V1, driving", dm, bm, dm / bm
    printf "%-34s %8.3f ms %7.3f ms %6.2fx\n", "median frame of V1 with --fxaa", fm, bm, fm / bm
    printf "%-34s %8d\n", "draw calls of a V1 level frame", ld
    printf "%-34s %8d\n", "draw calls of its shadow pass", sd
    printf "(medians of %d runs; frames over %d frames; goals: start-up <= 1.3x, level frame <= 2.5x)\n", runs, frames
}'
