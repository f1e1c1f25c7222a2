#!/usr/bin/env bash
# The whole level proof: the automated driver plays every level of both folders ("V1" and
# "V2", levels 0 to 219) with the default car, each on a fresh world, and prints each folder's
# table and the total wall time. Build the default preset first, then:
#     bench/level_proof.sh [level-proof options...]     e.g. --car NAME, --every 5
# The exit code is 0 when every level is won. The planner's time alone, the first plan of every
# level with the slowest ten: build/default/bench/plan_sweep (bench/PlanSweep.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/default/app/parking
status=0
start=$(date +%s.%N)
for scene in V1 V2; do
    "$exe" level-proof --scene "$scene" "$@" || status=1
done
end=$(date +%s.%N)
awk -v a="$start" -v b="$end" 'BEGIN { printf "proof of both folders: wall %.1f s\n", b - a }'
exit $status
