#!/usr/bin/env bash
# What hostile answers of the configuration server cost the game, against a normal start, on
# the default build (./run play --help builds it):
#   - start-up (a headless start that quits after its first frame, wall time, median of 5
#     offline starts) and `prefs dump` after a normal
#     configuration, after a dense one of 1 MB (about 100,000 short lines) and after one of
#     3.2 million short lines;
#   - peak memory of a run whose house-ads list names 16 images of 8192x8192 pixels (65 KB
#     PNGs), against a run without house ads.
# Usage: bench/bounds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$PWD/build/default/app/parking
work=$(mktemp -d)
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid"; rm -rf "$work"' EXIT

# The server: /normal, /dense-1mb, /dense-3m, /bombs and /bombN.png, on a free port.
python3 - "$work" 2>/dev/null <<'PY' &
import http.server, socketserver, struct, sys, zlib
work = sys.argv[1]
def png_bomb(side):
    raw = zlib.compressobj(9)
    row = b"\0" * (side + 1)
    data = b"".join(raw.compress(row) for _ in range(side)) + raw.flush()
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))
bomb = png_bomb(8192)
def dense(lines):
    return "".join("k%d=1\n" % i for i in range(lines)).encode()
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    def do_GET(self):
        path = self.path.split("?")[0]
        port = self.server.server_address[1]
        if path == "/normal":
            body = b"DEBUG=true\nTIME_ADS=20\n"
        elif path == "/dense-1mb":
            body = b"DEBUG=true\n" + dense(100000)
        elif path == "/dense-3m":
            body = b"DEBUG=true\n" + dense(3200000)
        elif path == "/bombs":
            body = ("DEBUG=true\nADS_LIST=" + ";".join(
                "com.bomb%d,http://127.0.0.1:%d/bomb%d.png" % (i, port, i) for i in range(16))
                + "\n").encode()
        elif path.startswith("/bomb"):
            body = bomb
        else:
            self.send_response(404); self.end_headers(); return
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
server = Server(("127.0.0.1", 0), Handler)
open(work + "/port", "w").write(str(server.server_address[1]))
server.serve_forever()
PY
server_pid=$!
while [ ! -s "$work/port" ]; do sleep 0.1; done
port=$(cat "$work/port")
nowhere=http://127.0.0.1:1
export PARKING_UPDATE_SERVER=$nowhere PARKING_TEST_CONFIG_URL=$nowhere/c \
       PARKING_GA_COLLECT_URL=$nowhere PARKING_GRAPH_URL=$nowhere
printf 'timeout 60\nwait-log AdsSDK Inited\nwait 2\nquit\n' > "$work/bombs.script"

# One start that takes the configuration at $1 into the data folder $2, until the kit says
# the line $3.
take() {
    printf 'timeout 60\nwait-log %s\nquit\n' "$3" > "$work/take.script"
    PARKING_CONFIG_URL=http://127.0.0.1:$port/$1 "$exe" --headless \
        --input-script "$work/take.script" --data-dir "$2" >/dev/null 2>&1
}
seconds() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N); awk -v a="$s" -v b="$e" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }
# The median wall time of 5 offline starts on the data folder $1 that quit after one frame, in ms.
start_up() {
    for _ in 1 2 3 4 5; do
        PARKING_CONFIG_URL=$nowhere/c seconds "$exe" --headless --unpaced --frames 1 --data-dir "$1"
        echo
    done | sort -n | sed -n 3p
}

while read -r config line; do
    data=$work/$config
    take "$config" "$data" "$line"
    keys=$("$exe" prefs dump --data-dir "$data" | wc -l)
    printf '%-10s  keys %5d  start-up %7.1f ms (median of 5)  prefs dump %s ms\n' \
        "$config" "$keys" "$(start_up "$data")" "$(seconds "$exe" prefs dump --data-dir "$data")"
done <<'CONFIGS'
normal AdsSDK Inited
dense-1mb AdsManager configuration: applied
dense-3m AdsManager configuration not applied
CONFIGS

peak() {
    PARKING_CONFIG_URL=http://127.0.0.1:$port/$1 /usr/bin/time -f '%M' "$exe" --headless \
        --input-script "$work/bombs.script" --data-dir "$work/peak-$1" 2>&1 >/dev/null | tail -n 1
}
normal_kb=$(peak normal)
bombs_kb=$(peak bombs)
awk -v n="$normal_kb" -v b="$bombs_kb" 'BEGIN {
    printf "peak RSS: normal %.1f MiB, 16 image bombs %.1f MiB, %.1f MiB above\n", n / 1024, b / 1024, (b - n) / 1024 }'
