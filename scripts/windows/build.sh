#!/usr/bin/env bash
# The Windows build, made on this machine: the toolchain once (toolchain.sh),
# then the program cross-built with MinGW-w64 and either packed or tested.
#   build.sh windows        the installer and the zip, in build-win/
#   build.sh windows-test   the test programs that run on Windows, under Wine
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-win"
packages=(g++-mingw-w64-x86-64-posix wine64 fonts-wine nsis autoconf automake libtool
          dpkg-dev cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
          librsvg2-bin icoutils hunspell-ru hunspell-uk hunspell-en-us fonts-dejavu-core
          libqt6core6 libhunspell-1.7-0 xauth xvfb)

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

toolchain=$(bash "$root/scripts/windows/toolchain.sh" | tail -n1)

testing=OFF
[ "${1:-windows}" != windows-test ] || testing=ON
options=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain/mingw.cmake"
         -DCMAKE_PREFIX_PATH="$toolchain/qt;$toolchain/hunspell"
         -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
         -DCMAKE_BUILD_TYPE=Release -DVX_WERROR="${VX_WERROR:-OFF}" -DBUILD_TESTING=$testing)
! command -v ccache >/dev/null || options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

case "${1:-windows}" in
windows)
    cmake --build "$build" --target installer
    ls -l "$build"/vextori-dodi-raderi-*-setup.exe "$build"/vextori-dodi-raderi-*-windows.zip
    ;;
windows-test)
    # One prefix for the whole run, made before the tests so none of them pays for it.
    export WINEPREFIX="$build/wine"
    WINEDEBUG=-all wineboot --init >/dev/null 2>&1
    cd "$build"
    # The options store is the prefix's one registry: the tests take turns.
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -L unit
    wineserver -k || true
    ;;
*)
    echo "usage: $0 windows|windows-test" >&2
    exit 2
    ;;
esac
