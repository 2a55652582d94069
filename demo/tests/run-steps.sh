#!/usr/bin/env bash
# Runs one step file of demo/tests with zk_form against a fresh copy of the demo company:
#   demo/tests/run-steps.sh BIN_DIR COMPANY_DB STEPS_FILE [direct|server]
# The form is the menu item whose definition file has the step file's name (up to its first "."),
# opened by its menu uid as the main window opens it; a definition of that name beside the
# step file is opened as a file instead (a form made for a test). A line "# options: ..." in
# the step file adds options of zk_form (a user to log in as). "server" runs the file through
# a zk_server that owns the copy and the company's stored files; "direct" (the default) opens
# the copy itself. The form runs in a fresh program folder holding files/ of the step file's
# folder, which is also the working folder, so "files/..." names the same file for a file
# dialog and for a command that resolves paths in the program folder. Pictures taken with
# the step "snapshot REF \"shots/NAME.png\"" are copied to $ZK_DEMO_SHOTS when that is set.
# Print jobs become PDF files of the run's folder; a line "# pages: N N ..." gives the page
# counts they must have, in order (read with pdfinfo). ZK_DEMO_PRINTS=DIR keeps them in
# DIR/<step file>.<mode>/ for a person to look at. A step file that writes @VENDOR@ gets a
# zk_vendor serving demo/vendor/help, and @VENDOR@ becomes its address (127.0.0.1:PORT).
set -euo pipefail
BIN=$(cd "$1" && pwd)
COMPANY=$2
STEPS=$3
MODE=${4:-direct}
DEMO=$(cd "$(dirname "$0")/.." && pwd)
KEY=demo-key

STEPS=$(cd "$(dirname "$STEPS")" && pwd)/$(basename "$STEPS")
COMPANY=$(cd "$(dirname "$COMPANY")" && pwd)/$(basename "$COMPANY")
name=$(basename "$STEPS" .steps)
form=${name%%.*}.xml
if [ -f "$(dirname "$STEPS")/$form" ]; then
  target=("$(dirname "$STEPS")/$form")
else
  uid=$(awk -F'\t' -v form="$form" '$7 == form { print $1 }' "$DEMO/menu.txt")
  if [ -z "$uid" ]; then
    echo "run-steps: no menu item of demo/menu.txt shows $form" >&2
    exit 2
  fi
  target=(--uid "$uid")
fi
read -r -a options <<<"$(sed -n 's/^# options: //p' "$STEPS" | head -n 1)"
read -r -a pages <<<"$(sed -n 's/^# pages: //p' "$STEPS" | head -n 1)"

work=$(mktemp -d "${TMPDIR:-/tmp}/zk-demo-steps.XXXXXX")
server_pid=""
vendor_pid=""
cleanup() {
  # Pictures the steps took (snapshot) are kept where ZK_DEMO_SHOTS says.
  if [ -n "${ZK_DEMO_SHOTS:-}" ] && [ -d "$work/home/shots" ]; then
    mkdir -p "$ZK_DEMO_SHOTS" && cp -R "$work/home/shots/." "$ZK_DEMO_SHOTS/"
  fi
  for pid in $server_pid $vendor_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
cp "$COMPANY" "$work/company.db"
if [ -d "$(dirname "$COMPANY")/files" ]; then
  cp -R "$(dirname "$COMPANY")/files" "$work/files"
fi
db="Provider=SQLite;Data Source=$work/company.db"
options+=(--print-to "$work/print")

# The port a program printed in its "listening on ADDR:PORT" line: PID OUTPUT; empty when it
# did not start.
port_of() {
  local pid=$1 out=$2 found=""
  for _ in $(seq 1 100); do
    found=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$out" | head -n 1)
    [ -n "$found" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$found"
}

if grep -q '@VENDOR@' "$STEPS"; then
  mkdir -p "$work/vendor"
  cp -R "$DEMO/vendor/help" "$work/vendor/help"
  : >"$work/zk_vendor.out"
  "$BIN/zk_vendor" --root "$work/vendor" --listen 127.0.0.1 --port 0 >"$work/zk_vendor.out" \
    2>"$work/zk_vendor.log" &
  vendor_pid=$!
  vendor_port=$(port_of "$vendor_pid" "$work/zk_vendor.out")
  [ -n "$vendor_port" ] || { echo "run-steps: zk_vendor did not start" >&2; cat "$work/zk_vendor.log" >&2; exit 3; }
  sed "s/@VENDOR@/127.0.0.1:$vendor_port/g" "$STEPS" >"$work/$(basename "$STEPS")"
  STEPS=$work/$(basename "$STEPS")
fi

# The printed files against the "# pages:" line; 1 when one is missing, extra or unreadable.
check_prints() {
  if [ -n "${ZK_DEMO_PRINTS:-}" ] && [ -d "$work/print" ]; then
    mkdir -p "$ZK_DEMO_PRINTS/$name.$MODE"
    cp "$work/print"/*.pdf "$ZK_DEMO_PRINTS/$name.$MODE/" 2>/dev/null || true
  fi
  local n=0 count
  for expected in "${pages[@]}"; do
    n=$((n + 1))
    count=$(pdfinfo "$work/print/$n.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
    if [ "$count" != "$expected" ]; then
      echo "FAIL pages: $n.pdf has ${count:-no} pages, not $expected" >&2
      return 1
    fi
  done
  if [ "${#pages[@]}" -gt 0 ] && [ -e "$work/print/$((n + 1)).pdf" ]; then
    echo "FAIL pages: more print jobs than the ${#pages[@]} of the pages line" >&2
    return 1
  fi
  return 0
}

mkdir -p "$work/home"
if [ -d "$(dirname "$STEPS")/files" ]; then
  cp -R "$(dirname "$STEPS")/files" "$work/home/files"
fi
cd "$work/home"

if [ "$MODE" = direct ]; then
  status=0
  "$BIN/zk_form" run "${target[@]}" --db "$db" --home "$work/home" --steps "$STEPS" "${options[@]}" || status=$?
  check_prints || [ "$status" -ne 0 ] || status=1
  exit "$status"
fi

# zk_server picks a free port (--port 0) and prints the one it took. The file is there
# before the server starts, so that reading it never races the server's start.
: >"$work/zk_server.out"
"$BIN/zk_server" --listen 127.0.0.1 --port 0 --key "$KEY" --db "$db" --files "$work/files" \
  --secret "$work/zk_server.secret" --log "$work/zk_server.log" >"$work/zk_server.out" &
server_pid=$!
port=$(port_of "$server_pid" "$work/zk_server.out")
[ -n "$port" ] || { echo "run-steps: zk_server did not report its port" >&2; cat "$work/zk_server.log" >&2 || true; exit 3; }
status=0
"$BIN/zk_form" run "${target[@]}" --server "127.0.0.1:$port" --key "$KEY" --home "$work/home" \
  --steps "$STEPS" "${options[@]}" || status=$?
check_prints || [ "$status" -ne 0 ] || status=1
exit "$status"
