#!/usr/bin/env bash
# Qt 6.4.2 for Windows (x86_64, MinGW-w64 with POSIX threads), with QCoro 0.8.0
# and libqrencode 4.1.1, as the Windows build of Rudozu needs it: one prefix in
# a cache folder outside the checkout. Prints the prefix's path as its last line.
#
#   scripts/build-qt-windows.sh
#       builds it from Debian bookworm's source packages, each checked against
#       the archive's signed index (InRelease -> Sources.xz -> the tarball's
#       SHA-256), cross-compiled with Debian's x86_64-w64-mingw32-g++-posix and
#       Debian's own Qt 6.4.2 as the host tools: about 16 minutes on 12 cores,
#       70-90 minutes on 2, 8 GB of build trees (removed at the end), 270 MB
#       installed.
#   RUDOZU_QT_WINDOWS_ARCHIVE=qt-6.4.2-mingw-x86_64.tar.xz scripts/build-qt-windows.sh
#       unpacks a prefix built this way instead (seconds), after checking it
#       against the .sha256 file beside it when there is one.
#
# Idempotent: a finished prefix is used as it is, finished stages are not run
# again. RUDOZU_CACHE (default ~/.cache/rudozu) is where it all goes; JOBS
# (default: the number of cores) is the build's parallelism.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${RUDOZU_CACHE:-$HOME/.cache/rudozu}
prefix=$cache/qt-6.4.2-mingw
done_mark=$prefix/.rudozu-complete
jobs=${JOBS:-$(nproc)}

log() { echo "build-qt-windows: $*" >&2; }

if [ -f "$done_mark" ]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$cache"

# ---------------------------------------------------------------- a prebuilt prefix
if [ -n "${RUDOZU_QT_WINDOWS_ARCHIVE:-}" ]; then
    archive=$RUDOZU_QT_WINDOWS_ARCHIVE
    [ -f "$archive" ] || { log "no such archive: $archive"; exit 1; }
    if [ -f "$archive.sha256" ]; then
        want=$(awk '{print $1}' "$archive.sha256")
        got=$(sha256sum "$archive" | awk '{print $1}')
        [ "$want" = "$got" ] || { log "$archive does not match its checksum"; exit 1; }
    fi
    work=$(mktemp -d "$cache/unpack.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    tar -xf "$archive" -C "$work"
    [ -f "$work/qt-6.4.2-mingw/lib/cmake/Qt6/Qt6Config.cmake" ] ||
        { log "$archive holds no qt-6.4.2-mingw/ prefix"; exit 1; }
    rm -rf "$prefix"
    mv "$work/qt-6.4.2-mingw" "$prefix"
    touch "$done_mark"
    log "unpacked $archive"
    echo "$prefix"
    exit 0
fi

# ---------------------------------------------------------------- built from source
work=$cache/qt-windows-build
src=$work/src
dl=$work/dl
build=$work/build
logs=$work/logs
mkdir -p "$src" "$dl" "$build" "$logs"
stamp() { touch "$work/.done-$1"; }
done_stage() { [ -f "$work/.done-$1" ]; }

mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mirror=${mirror:-http://deb.debian.org/debian}
packages="qt6-base qt6-shadertools qt6-declarative qt6-multimedia qt6-translations qcoro qrencode"

fetch() {
    cd "$work"
    [ -f InRelease ] || curl -sSfO "$mirror/dists/bookworm/InRelease"
    gpgv --keyring /usr/share/keyrings/debian-archive-keyring.gpg InRelease >"$logs/gpgv.txt" 2>&1 ||
        { cat "$logs/gpgv.txt" >&2; log "the archive's signature does not hold"; return 1; }
    [ -f Sources.xz ] || curl -sSfO "$mirror/dists/bookworm/main/source/Sources.xz"
    local want
    want=$(awk '/^SHA256:/{f=1;next} /^[^ ]/{f=0} f && $3=="main/source/Sources.xz"{print $1}' InRelease)
    echo "$want  Sources.xz" | sha256sum -c --quiet -
    xz -dkf Sources.xz
    local p dir sha size name
    for p in $packages; do
        awk -v p="$p" 'BEGIN{RS="";FS="\n"} $1=="Package: " p {print; exit}' Sources >"$dl/$p.para"
        dir=$(awk '/^Directory:/{print $2}' "$dl/$p.para")
        awk '/^Checksums-Sha256:/{f=1;next} /^[^ ]/{f=0} f' "$dl/$p.para" |
            grep -E '\.orig\.tar\.' >"$dl/$p.sha"
        while read -r sha size name; do
            [ -f "$dl/$name" ] || { curl -sSf -o "$dl/$name.part" "$mirror/$dir/$name" &&
                                    mv "$dl/$name.part" "$dl/$name"; }
            echo "$sha  $dl/$name" | sha256sum -c --quiet -
            log "checked $name ($size bytes)"
        done <"$dl/$p.sha"
    done
}

unpack() {
    cd "$src"
    local t d
    for t in "$dl"/*.orig.tar.*; do
        d=$( (tar -tf "$t" || true) | head -1 | cut -d/ -f1)
        [ -d "$d" ] || tar -xf "$t"
    done
}

# Qt's Windows font engine reads the outline metrics of every font with a
# cmap unchecked; a colour-bitmap font (Noto Color Emoji, which Wine finds
# on a Linux host) has none, and the first Japanese text crashed.
patches() {
    local qtbase=$src/qtbase-everywhere-src-6.4.2 patch
    for patch in "$here"/qt-windows/qtbase-*.patch; do
        patch -d "$qtbase" -p1 -R --dry-run -s -f <"$patch" >/dev/null 2>&1 ||
            patch -d "$qtbase" -p1 -N <"$patch"
    done
}

toolchain=$work/mingw64-posix.cmake
write_toolchain() {
    cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-ranlib CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "" FORCE)
EOF
}

# module NAME SOURCE cmake-arguments...: configure, build and install one part.
module() {
    local name=$1 source=$2
    shift 2
    done_stage "$name" && return 0
    log "$name: configuring"
    cmake -S "$source" -B "$build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF "$@" \
        >"$logs/$name-configure.log" 2>&1 || { tail -40 "$logs/$name-configure.log" >&2; return 1; }
    log "$name: building with $jobs jobs"
    nice -n 5 ninja -C "$build/$name" -j "$jobs" >"$logs/$name-build.log" 2>&1 ||
        { grep -m5 -B2 -A8 -E 'error|FAILED' "$logs/$name-build.log" >&2; return 1; }
    ninja -C "$build/$name" install >"$logs/$name-install.log" 2>&1
    stamp "$name"
}

# The Windows spelling of headers that MinGW and Qt have in lower case, for
# Qt Multimedia's Windows sources on a case-sensitive file system.
case_links=$work/mingw-case-include
link_header_cases() {
    mkdir -p "$case_links"
    local dirs header found d hit
    dirs="/usr/x86_64-w64-mingw32/include $(ls -d "$prefix"/include/Qt*)"
    grep -rhoE '#include [<"][^>"/]+[>"]' "$1/src" | sed -E 's/#include [<"]//; s/[>"]$//' |
        sort -u | while read -r header; do
        found=""
        for d in $dirs "$1"; do if [ -e "$d/$header" ]; then found=1; break; fi; done
        if [ -n "$found" ]; then continue; fi
        if find "$1/src" -name "$header" -print -quit | grep -q .; then continue; fi
        hit=$(find $dirs -maxdepth 1 -iname "$header" -print -quit)
        if [ -n "$hit" ]; then ln -sfn "$hit" "$case_links/$header"; fi
    done
}

translations() {
    done_stage translations && return 0
    local ts_dir=$src/qttranslations-everywhere-src-6.4.2/translations ts qm lang part parts
    mkdir -p "$prefix/translations"
    for ts in "$ts_dir"/*.ts; do
        /usr/lib/qt6/bin/lrelease -silent "$ts" -qm "$prefix/translations/$(basename "${ts%.ts}").qm"
    done
    # The qt_<language>.qm bundles that Qt's own loader asks for.
    for qm in "$prefix"/translations/qtbase_*.qm; do
        lang=${qm##*/qtbase_}
        lang=${lang%.qm}
        parts=("$qm")
        for part in qtdeclarative qtmultimedia; do
            [ -f "$prefix/translations/${part}_$lang.qm" ] && parts+=("$prefix/translations/${part}_$lang.qm")
        done
        /usr/lib/qt6/bin/lconvert -o "$prefix/translations/qt_$lang.qm" "${parts[@]}"
    done
    stamp translations
}

done_stage fetch || { fetch; stamp fetch; }
done_stage unpack || { unpack; stamp unpack; }
done_stage patches || { patches; stamp patches; }
write_toolchain

# Debian's +dfsg tarball lacks SQLite, wintab and iaccessible2: no SQL
# driver, no tablet events (pens act through Windows' mouse emulation).
module qtbase "$src/qtbase-everywhere-src-6.4.2" \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_dbus=OFF -DINPUT_openssl=no -DFEATURE_openssl=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DINPUT_opengl=dynamic -DFEATURE_widgets=ON
module qtshadertools "$src/qtshadertools-everywhere-src-6.4.2"
module qtdeclarative "$src/qtdeclarative-everywhere-src-6.4.2"
# FindWMF looks for Mf, Mfuuid, Mfplat, Mfcore, Propsys in Windows' spelling.
mingw_lib=/usr/x86_64-w64-mingw32/lib
done_stage qtmultimedia || link_header_cases "$src/qtmultimedia-everywhere-src-6.4.2"
module qtmultimedia "$src/qtmultimedia-everywhere-src-6.4.2" \
    -DCMAKE_CXX_FLAGS="-I$case_links" \
    -DWMF_MF_LIBRARY=$mingw_lib/libmf.a -DWMF_MFUUID_LIBRARY=$mingw_lib/libmfuuid.a \
    -DWMF_MFPLAT_LIBRARY=$mingw_lib/libmfplat.a -DWMF_MFCORE_LIBRARY=$mingw_lib/libmfcore.a \
    -DWMF_PROPSYS_LIBRARY=$mingw_lib/libpropsys.a \
    -DFEATURE_ffmpeg=OFF -DFEATURE_gstreamer=OFF -DFEATURE_pulseaudio=OFF
translations
module qcoro "$src/qcoro-0.8.0" -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=ON \
    -DQCORO_BUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DQCORO_WITH_QTDBUS=OFF \
    -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTNETWORK=ON -DQCORO_WITH_QTQUICK=ON \
    -DQCORO_WITH_QML=ON
module qrencode "$src/qrencode-4.1.1" -DWITH_TOOLS=NO -DWITH_TESTS=NO -DWITHOUT_PNG=YES \
    -DBUILD_SHARED_LIBS=NO

# The DLLs without their symbols, as shipped; the build trees go.
find "$prefix" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
rm -rf "$build"
touch "$done_mark"
log "Qt for Windows is in $prefix"
echo "$prefix"
