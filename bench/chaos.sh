#!/usr/bin/env bash
# The long kill loop: the reliability suite's kill test with N kills (50 in CI), on the default
# build: the game is started headless against a loopback configuration server and killed at
# moments spread over its start, and after every kill the store must open, with every saved
# value and every counted start still there and each configuration committed whole or not at
# all. Build the default preset first (./run play --help does), then:   bench/chaos.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
exe=build/default/tests/reliability_tests
start=$(date +%s)
status=0
out=$(PARKING_CHAOS_KILLS=$kills "$exe" \
    --gtest_filter='Reliability.KillsAtMomentsSpreadOverTheStartLoseNoCommittedValue' 2>&1) ||
    status=$?
grep -E '^(kills |\[  (PASSED|FAILED) )|Failure' <<<"$out" || true
echo "wall $(( $(date +%s) - start )) s"
exit $status
