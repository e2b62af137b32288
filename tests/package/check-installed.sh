#!/usr/bin/env bash
# Checks the program as it is installed and as it is packaged.
#
#   check-installed.sh install BUILD_DIR APP_ID   cmake --install into a temporary prefix
#   check-installed.sh package BUILD_DIR APP_ID   cpack -G DEB, lintian, dpkg-deb -x
#
# Either way the layout is checked and the installed bin/rudozu is started on
# the test's X display, on a session bus of its own (so that no other running
# copy takes its start over): its window must open, the alert sound must be
# found beside the library, and SIGTERM must end it with 0.
set -euo pipefail

mode=$1 build=$(realpath "$2") appid=$3
source=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The files every installation has, relative to the prefix.
expected_files() {
  cat <<LIST
bin/rudozu
lib/rudozu/rudozu
lib/rudozu/data/app.so
lib/rudozu/data/sound.so
lib/rudozu/data/sounds/alert.mp3
share/applications/$appid.desktop
share/metainfo/$appid.metainfo.xml
share/icons/hicolor/scalable/apps/$appid.svg
share/icons/hicolor/48x48/apps/$appid.png
share/icons/hicolor/128x128/apps/$appid.png
share/doc/rudozu/copyright
share/doc/rudozu/changelog.gz
share/man/man1/rudozu.1.gz
LIST
}

# Every library comes from where the system keeps it: a binary with a search
# path of its own (an empty entry of one stands for the working folder) would
# load whatever a folder it is started from holds under the same name.
no_search_path() {
  local paths
  paths=$(readelf -d "$1" | grep -E '\((RPATH|RUNPATH)\)' || true)
  [ -z "$paths" ] || fail "$1 has a library search path: $paths"
}

check_tree() {
  local prefix=$1
  for binary in rudozu data/app.so data/sound.so; do
    no_search_path "$prefix/lib/rudozu/$binary"
  done
  [ -L "$prefix/bin/rudozu" ] || fail "bin/rudozu is not a symlink"
  [ "$(readlink "$prefix/bin/rudozu")" = ../lib/rudozu/rudozu ] \
    || fail "bin/rudozu points at $(readlink "$prefix/bin/rudozu")"
  while read -r f; do
    [ -e "$prefix/$f" ] || fail "missing $f"
  done < <(expected_files)
  desktop-file-validate "$prefix/share/applications/$appid.desktop"
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$appid.metainfo.xml" >/dev/null \
    || appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$appid.metainfo.xml"
  for size in 48 128; do
    identify -format '%w %h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$appid.png" \
      | grep -qx "$size $size" || fail "the $size px icon has the wrong size"
  done
  echo "layout of $prefix: ok"
}

start_installed() {
  local prefix=$1 errors=$work/stderr.txt
  [ -n "${DISPLAY:-}" ] || { echo "SKIP: no X display"; exit 77; }
  mkdir -p "$work/config"
  # From another folder, by the symlink, as a user's shell runs it.
  (cd / && XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb \
      QT_LOGGING_RULES="rudozu.sound.debug=true" \
      dbus-run-session --config-file="$source/tests/support/session-bus.conf" -- "$prefix/bin/rudozu" 2>"$errors") &
  local runner=$! pid="" window="" exe
  exe=$(realpath "$prefix/lib/rudozu/rudozu")
  for _ in $(seq 150); do
    # The process whose executable is the installed one.
    for p in $(pgrep -x rudozu || true); do
      [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$exe" ] && pid=$p
    done
    [ -n "$pid" ] && window=$(xdotool search --onlyvisible --pid "$pid" --class rudozu 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { cat "$errors" >&2; kill $runner 2>/dev/null || true; fail "no window"; }
  kill -TERM "$pid"
  local code=0
  wait $runner || code=$?
  [ $code -eq 0 ] || { cat "$errors" >&2; fail "exit code $code"; }
  grep -q "alert sound: $(realpath "$prefix")/lib/rudozu/data/sounds/alert.mp3" "$errors" \
    || { cat "$errors" >&2; fail "the alert sound was not found beside the library"; }
  echo "started $prefix/bin/rudozu: window $window, alert sound found, exit 0"
}

# The build tree's program, as the README's command starts it.
for binary in rudozu data/app.so data/sound.so; do
  no_search_path "$build/$binary"
done

case $mode in
install)
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  check_tree "$work/prefix"
  start_installed "$work/prefix"
  ;;
package)
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
  deb=$(ls "$work"/out/*.deb)
  echo "package: $(basename "$deb")"
  # The contents list holds the layout and nothing beside /usr.
  dpkg-deb -c "$deb" >"$work/listing"
  awk '{print $6}' "$work/listing" | sed 's,^\./,/,' >"$work/contents"
  while read -r f; do
    grep -qx "/usr/$f" "$work/contents" || fail "the package lacks /usr/$f"
  done < <(expected_files)
  grep -v '^/usr/' "$work/contents" | grep -vx '/' && fail "files outside /usr"
  grep -q 'usr/bin/rudozu -> ../lib/rudozu/rudozu' "$work/listing" \
    || fail "usr/bin/rudozu is not the relative symlink"
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libqt6quick6 libqt6dbus6 libqt6multimedia6 qml6-module-qtquick-controls \
    gstreamer1.0-plugins-good; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Version)" = 1.1.0 ] || fail "version $(dpkg-deb -f "$deb" Version)"
  if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
  else
    fail "lintian is not installed (scripts/deps.sh installs it)"
  fi
  dpkg-deb -x "$deb" "$work/unpacked"
  check_tree "$work/unpacked/usr"
  start_installed "$work/unpacked/usr"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
