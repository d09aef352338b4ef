#!/usr/bin/env bash
# Smoke test of the real program on an X server (run under xvfb-run): a first viewer starts, a
# second `zanola FILE:LINE` hands its file over, the first viewer's title names the file, and
# SIGTERM closes it as Exit does, taking its socket along.
set -euo pipefail
program="$1"
work="$(mktemp -d)"
viewer=""
cleanup() {
  if [ -n "$viewer" ]; then kill "$viewer" 2>/dev/null || true; wait "$viewer" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb
# A sanitizer build checks for leaks at exit; those of the X platform's own libraries are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/x_platform_leaks.supp"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'int smoke;\nint more;\n' > "$work/smoke.c"

"$program" 2>"$work/viewer.log" &
viewer=$!
for _ in $(seq 300); do
  [ -S "$XDG_RUNTIME_DIR/zanola/Zanola:MAINFRAME" ] && break
  sleep 0.1
done
"$program" "$work/smoke.c:2"
for _ in $(seq 300); do
  if xwininfo -root -tree | grep -q 'Zanola - \[<1> .*smoke\.c\]'; then
    kill -TERM "$viewer"
    status=0
    wait "$viewer" || status=$?
    viewer=""
    [ "$status" -eq 0 ] || { echo "the viewer ended with $status after SIGTERM" >&2; cat "$work/viewer.log" >&2; exit 1; }
    [ ! -e "$XDG_RUNTIME_DIR/zanola/Zanola:MAINFRAME" ] || { echo "the socket outlived its viewer" >&2; exit 1; }
    exit 0
  fi
  sleep 0.1
done
echo "no viewer window titled with smoke.c; windows:" >&2
xwininfo -root -tree | grep -i zanola >&2 || true
cat "$work/viewer.log" >&2
exit 1
