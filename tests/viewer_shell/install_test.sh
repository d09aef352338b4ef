#!/usr/bin/env bash
# The install layout: `cmake --install BUILD --prefix DIR` and the installed viewer running from
# there, with its home directory share/zanola (a first run opens its sample.txt without a message).
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" > /dev/null
for file in bin/zanola lib/libZNLRE.so lib/libZNLDEF.so lib/libZNLREG.so share/zanola/sample.txt \
            share/zanola/help/index.html share/applications/zanola.desktop \
            share/icons/hicolor/scalable/apps/zanola.svg; do
  [ -e "$prefix/usr/$file" ] || { echo "missing after install: $file" >&2; exit 1; }
done
if ldd "$prefix/usr/bin/zanola" | grep -q "not found"; then
  ldd "$prefix/usr/bin/zanola" >&2
  exit 1
fi
mkdir "$prefix/config"
XDG_CONFIG_HOME="$prefix/config" QT_QPA_PLATFORM=offscreen \
  "$prefix/usr/bin/zanola" --screenshot "$prefix/shot.png" 2> "$prefix/errors"
if grep -E "ERROR|Cannot|Note" "$prefix/errors"; then
  exit 1
fi
[ -s "$prefix/shot.png" ]
