#!/usr/bin/env bash
# Makes the Windows toolchain once and keeps it: qtbase and Hunspell cross-built
# for x86_64-w64-mingw32 from Debian's own sources, with the host's Qt as the
# host tools. The cache folder is keyed by the source versions, so a second run
# (or a run after the sources change) finds it or makes a new one.
# Prints the cache folder on its last line; with --where, only that, and
# nothing is made.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
triple=x86_64-w64-mingw32
cache_root=${VX_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vextori-dodi-raderi/windows}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# The host's own Qt and Hunspell name the sources: the host tools must match.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
hunspell_version=$(dpkg-query -W -f='${source:Version}' libhunspell-1.7-0)
cache="$cache_root/qtbase-$qt_version-hunspell-$hunspell_version"
if [ "${1:-}" = --where ] || [ -f "$cache/.complete" ]; then
    echo "$cache"
    exit 0
fi

# Source lines for the same archive, suites and keys as the machine's own lines.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:'; then
    { grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } \
        | { grep -E 'debian\.org' || true; } | sed 's/^deb /deb-src /' \
        | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vextori-deb-src.list >/dev/null
    for f in /etc/apt/sources.list.d/*.sources; do
        case "$f" in */vextori-deb-src.sources) continue ;; esac
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb/ && /debian\.org/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
    done | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vextori-deb-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
fi

work="$cache_root/work"
rm -rf "$work" "$cache"
mkdir -p "$work" "$cache"
cd "$work"
# The sources must match the host tools exactly.
apt-get source -qq --download-only "qt6-base=$qt_version" "hunspell=$hunspell_version" >/dev/null
dpkg-source -x --no-check qt6-base_*.dsc qtbase >/dev/null
dpkg-source -x --no-check hunspell_*.dsc hunspell >/dev/null

cat >"$work/mingw.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
# What the cache holds is looked for as well, beside this file once it is there.
set(CMAKE_FIND_ROOT_PATH /usr/$triple \${CMAKE_CURRENT_LIST_DIR}/qt \${CMAKE_CURRENT_LIST_DIR}/hunspell)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

# Qt 6.4 builds its DirectWrite font classes only with Direct2D, yet the
# platform plugin uses them whenever DirectWrite 3 is there: guard those uses.
patch -d qtbase -p1 <"$here/qtbase-directwrite.patch"

jobs=$(nproc)
cmake -S qtbase -B qtbase-build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX="$cache/qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_pkg_config=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    >qtbase-configure.log 2>&1 \
    || { tail -n 40 qtbase-configure.log >&2; exit 1; }
cmake --build qtbase-build --parallel "$jobs" >qtbase-build.log 2>&1 \
    || { grep -m 20 -B2 -A8 'error' qtbase-build.log >&2; exit 1; }
cmake --install qtbase-build >/dev/null

(
    cd hunspell
    [ -x configure ] || autoreconf -fi >/dev/null 2>&1
    ./configure --host=$triple CC=$triple-gcc-posix CXX=$triple-g++-posix \
        --prefix="$cache/hunspell" --disable-nls --without-ui --without-readline \
        --disable-static --enable-shared >../hunspell-configure.log 2>&1
    make -j"$jobs" >../hunspell-build.log 2>&1
    make install >/dev/null 2>&1
) || { tail -n 40 hunspell-*.log >&2; exit 1; }

cp "$work/mingw.cmake" "$cache/mingw.cmake"
touch "$cache/.complete"
rm -rf "$work"
echo "$cache"
