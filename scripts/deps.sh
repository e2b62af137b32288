#!/usr/bin/env bash
# Installs what building, running and testing Rudozu needs on Debian 12.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config git
  # libraries
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-tools-dev-tools
  # translations: lupdate, lrelease and their CMake functions
  qt6-tools-dev qt6-l10n-tools
  qcoro-qt6-dev zlib1g-dev nlohmann-json3-dev libqrencode-dev
  # QML modules used at run time
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel qml6-module-qtqml-models
  qml6-module-qtquick-shapes
  # sound playback, fonts
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-material-design-icons-iconfont fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-core
  # the toolkit's own texts (file dialogs) in the user's language
  qt6-translations-l10n
  # test harness: display, bus, desktop services, checks
  xvfb xauth x11-utils dbus dbus-x11 dunst libnotify-bin python3 imagemagick zbar-tools xdotool
  desktop-file-utils appstream bc xclip lintian openbox
  pulseaudio pulseaudio-utils sox
  # the desktop's own portal, as desktops have it: one test follows its light
  # and dark on a bus of its own (gsettings and dconf set the desktop's choice)
  xdg-desktop-portal xdg-desktop-portal-gtk dconf-service dconf-gsettings-backend libglib2.0-bin
  # wall-clock steps of a running program, checked by hand
  faketime
  # fuzzing (scripts/test.sh --fuzz): clang and its libFuzzer runtime
  clang libclang-rt-14-dev
  # the Windows side: cross compiler, Wine to run it, googletest sources, the icon,
  # zlib for MinGW, the installer's maker (NSIS), the host tools of Qt for Windows
  # (scripts/build-qt-windows.sh) and what that script checks and unpacks Debian's
  # sources with
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 googletest librsvg2-bin nsis
  libz-mingw-w64-dev qt6-shadertools-dev qt6-shader-baker qt6-declarative-dev-tools
  curl gpgv debian-archive-keyring xz-utils
  # the web site's tests: headless Chromium (driven by playwright-core, below)
  chromium
)

# The web site's tests run under Node.js with the npm packages pinned by
# tests/web/package-lock.json. Debian's Node.js only where the machine has
# none of its own (it may have a newer one from elsewhere).
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ci again only when the lock file changed since the last install.
web_tests="$(dirname "$0")/../tests/web"
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] \
   || [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$web_tests" --no-audit --no-fund --loglevel=error
fi
