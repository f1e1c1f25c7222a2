#!/usr/bin/env bash
# Whole-process figures of the headless game: wall time, frames per second and peak memory of
# `parking --headless --unpaced --frames N` (GNU time). Build the default preset first
# (./run play --help does), then:   bench/program.sh [FRAMES] [parking args...]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-6000}
[ $# -gt 0 ] && shift
exe=build/default/app/parking
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start=$(date +%s.%N)
out=$(/usr/bin/time -f '%M' "$exe" --headless --unpaced --frames "$frames" --data-dir "$data" "$@" 2>&1 >/dev/null | tail -n 1)
end=$(date +%s.%N)
seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
kib=$out
awk -v f="$frames" -v s="$seconds" -v k="$kib" 'BEGIN {
    printf "frames %d  wall %.2f s  %.0f frames/s  %.1f simulated s per wall s  peak RSS %.1f MiB\n",
           f, s, (s > 0 ? f / s : 0), (s > 0 ? f / 60 / s : 0), k / 1024 }'
