#!/usr/bin/env bash
# make demo: installs what is missing, builds, creates the demo company (SQLite) and its
# cfg.ini in a demo home folder, starts zk_server on a free loopback port and starts the
# client at its login dialog with the demo user preselected (password 123456).
# Without a display the client runs a scripted tour under Xvfb instead and writes one
# screenshot per step into demo-output/, printing their paths; then the server stops.
# A zk_vendor (the vendor's web service) runs beside it with a newer menu set, so the
# first start takes a new menu item, 库存预警, with its form.
#
# Settings (environment):
#   BUILD              build folder (build)
#   ZK_DEMO_HOME       the demo's program folder (demo-home)
#   ZK_DEMO_OUTPUT     where the tour's screenshots go (demo-output)
#   ZK_DEMO_SKIP_BUILD 1: use the programs already built in $BUILD/bin
#   ZK_DEMO_TOUR       1: the tour even with a display; "offscreen": the tour on Qt's
#                      offscreen platform instead of Xvfb (the test suite uses it)
#   ZK_DEMO_UPGRADE    1: the service also offers a newer program (built as version
#                      1.0.0.2 in $BUILD-next, signed with a demo key the client holds);
#                      the client runs from the demo folder, so zk_up can replace it
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${BUILD:-build}
HOME_DIR=${ZK_DEMO_HOME:-$ROOT/demo-home}
OUT=${ZK_DEMO_OUTPUT:-$ROOT/demo-output}
KEY=demo-key
USER_ID=admin
PASSWORD=123456

if [ "${ZK_DEMO_SKIP_BUILD:-}" != 1 ]; then
  scripts/install-deps.sh
  [ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$BUILD" -j "$(nproc)" --target Zk_ERP zk_server zk_admin zk_vendor zk_up
fi
BIN=$(cd "$BUILD/bin" && pwd)
UPGRADE=${ZK_DEMO_UPGRADE:-}
NEXT_VERSION=1.0.0.2
if [ "$UPGRADE" = 1 ]; then
  NEXT="$BUILD-next"
  if [ "${ZK_DEMO_SKIP_BUILD:-}" != 1 ] || [ ! -x "$NEXT/bin/Zk_ERP" ]; then
    echo "demo: building Zk_ERP $NEXT_VERSION, the program the vendor offers, in $NEXT"
    cmake -S . -B "$NEXT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_VERSION=$NEXT_VERSION \
      -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF >/dev/null
    cmake --build "$NEXT" -j "$(nproc)" --target Zk_ERP
  fi
fi

echo "demo: building the demo company in $HOME_DIR"
demo/build_company.sh "$BIN" "$HOME_DIR" >/dev/null
rm -rf "$HOME_DIR/files" "$HOME_DIR/temp" "$HOME_DIR/update"

# The vendor's service: the newer menu set (and, for the upgrade, the newer program).
vendor_args=()
if [ "$UPGRADE" = 1 ]; then
  vendor_args=("$NEXT/bin/Zk_ERP" "$HOME_DIR/vendor.key" "$NEXT_VERSION")
fi
demo/build_vendor.sh "$BIN" "$HOME_DIR/company.db" "$HOME_DIR/vendor" "${vendor_args[@]}" >/dev/null

# zk_server picks a free port (--port 0) and prints the one it took.
server_out="$HOME_DIR/zk_server.out"
"$BIN/zk_server" --listen 127.0.0.1 --port 0 --key "$KEY" \
  --db "Provider=SQLite;Data Source=$HOME_DIR/company.db" --files "$HOME_DIR/files" \
  --secret "$HOME_DIR/zk_server.secret" --log "$HOME_DIR/zk_server.log" >"$server_out" &
server_pid=$!
vendor_pid=""
stop_servers() {
  for pid in $server_pid $vendor_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_servers EXIT
# The port a program printed in its "listening on ADDR:PORT" line: NAME PID OUTPUT LOG.
port_of() {
  local name=$1 pid=$2 out=$3 log=$4 found=""
  for _ in $(seq 1 100); do
    found=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$out" | head -n 1)
    [ -n "$found" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "demo: $name did not start" >&2; cat "$log" >&2; return 1; }
    sleep 0.1
  done
  [ -n "$found" ] || { echo "demo: $name did not report its port" >&2; return 1; }
  echo "$found"
}
port=$(port_of zk_server "$server_pid" "$server_out" "$HOME_DIR/zk_server.log")
echo "demo: zk_server listens on 127.0.0.1:$port"

# The vendor takes port 8088 when it is free, the port 销售开单's 查询地址 names, so that
# 联网查询 answers as it stands; else any free port, which the address must then name.
vendor_out="$HOME_DIR/zk_vendor.out"
vendor_port=""
for try_port in 8088 0; do
  : >"$vendor_out"
  "$BIN/zk_vendor" --root "$HOME_DIR/vendor" --listen 127.0.0.1 --port "$try_port" \
    >"$vendor_out" 2>"$HOME_DIR/zk_vendor.log" &
  vendor_pid=$!
  if vendor_port=$(port_of zk_vendor "$vendor_pid" "$vendor_out" "$HOME_DIR/zk_vendor.log" 2>/dev/null); then
    break
  fi
  wait "$vendor_pid" 2>/dev/null || true
  vendor_pid=""
done
[ -n "$vendor_pid" ] || { echo "demo: zk_vendor did not start" >&2; cat "$HOME_DIR/zk_vendor.log" >&2; exit 1; }
echo "demo: zk_vendor listens on 127.0.0.1:$vendor_port (requests in $HOME_DIR/zk_vendor.log)"
if [ "$vendor_port" != 8088 ]; then
  echo "demo: port 8088 is taken: for 销售开单's 联网查询 type 查询地址 http://127.0.0.1:$vendor_port/help/help.aspx?s=dh"
fi

cat >"$HOME_DIR/cfg.ini" <<INI
[SERVER]
IP=127.0.0.1
PORT=$port
KEY=$KEY
USER=$USER_ID
DHBTN=1
VENDOR=http://127.0.0.1:$vendor_port
DISCOVERY=127.0.0.1:$vendor_port
INI

CLIENT="$BIN/Zk_ERP"
if [ "$UPGRADE" = 1 ]; then
  # zk_up replaces the program beside it: the client runs from the demo folder.
  echo "VENDOR_KEY=$(cat "$HOME_DIR/vendor.key.pub")" >>"$HOME_DIR/cfg.ini"
  cp "$BIN/Zk_ERP" "$BIN/zk_up" "$HOME_DIR/"
  CLIENT="$HOME_DIR/Zk_ERP"
fi

tour=${ZK_DEMO_TOUR:-}
if [ -z "$tour" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  tour=1
fi

if [ -z "$tour" ]; then
  echo "demo: starting Zk_ERP; log in as $USER_ID with the password $PASSWORD"
  if [ "$UPGRADE" = 1 ]; then
    echo "demo: zk_up will ask to update to $NEXT_VERSION; after 是 the client restarts as V $NEXT_VERSION"
    "$CLIENT" --home "$HOME_DIR" &
    # The restarted client is a new process: the servers stay up until it is closed.
    while pgrep -f "^$HOME_DIR/(Zk_ERP|zk_up)( |\$)" >/dev/null; do
      sleep 1
    done
  else
    "$CLIENT" --home "$HOME_DIR"
  fi
  exit 0
fi

if [ "$UPGRADE" = 1 ]; then
  # No display: the upgrade runs unattended (zk_up answers yes) and is checked here.
  echo "demo: no display; the upgrade to $NEXT_VERSION runs unattended"
  ZK_UP_ANSWER=yes QT_QPA_PLATFORM=offscreen "$CLIENT" --home "$HOME_DIR" >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    cmp -s "$HOME_DIR/Zk_ERP" "$NEXT/bin/Zk_ERP" && break
    sleep 0.2
  done
  if cmp -s "$HOME_DIR/Zk_ERP" "$NEXT/bin/Zk_ERP"; then
    echo "demo: zk_up replaced $HOME_DIR/Zk_ERP with version $NEXT_VERSION and started it again"
  else
    echo "demo: the upgrade did not happen; see $HOME_DIR/log_lumo.log" >&2
  fi
  sleep 2
  for pid in $(pgrep -f "^$HOME_DIR/Zk_ERP( |\$)"); do kill "$pid" 2>/dev/null || true; done
  exit 0
fi

rm -rf "$OUT"
mkdir -p "$OUT"
echo "demo: no display here, so Zk_ERP runs its scripted tour; screenshots in $OUT"
tour_args=(--home "$HOME_DIR" --tour "$OUT" --password "$PASSWORD")
if [ "$tour" = offscreen ] || ! command -v xvfb-run >/dev/null; then
  QT_QPA_PLATFORM=offscreen "$BIN/Zk_ERP" "${tour_args[@]}"
else
  xvfb-run -a -s "-screen 0 1440x900x24" "$BIN/Zk_ERP" "${tour_args[@]}"
fi
