#!/usr/bin/env bash
# Refreshes the bundled icons: the names in the windows' icon tables, taken from Debian's
# breeze-icon-theme package (light and dark), written as Qt resources to widgets/icons/.
#   scripts/update-icons.sh [breeze-icon-theme.deb]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
tables=("$root/app/windowicons.cpp" "$root/browser/BrowserPane.cpp")
out="$root/widgets/icons"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
deb=${1:-}
if [ -z "$deb" ]; then
    (cd "$tmp" && apt-get download breeze-icon-theme >/dev/null)
    deb=$(echo "$tmp"/breeze-icon-theme_*.deb)
fi
version=$(dpkg-deb -f "$deb" Version)
pkg="$tmp/pkg"
dpkg-deb -x "$deb" "$pkg"

names=$(grep -hoE '\{ "[^"]+", "[^"]+" \}' "${tables[@]}" | sed -E 's/.*, "([^"]+)" \}/\1/' | sort -u)

rm -rf "$out/vx-breeze" "$out/vx-breeze-dark"
for theme in breeze breeze-dark; do
    src="$pkg/usr/share/icons/$theme"
    dst="$out/vx-$theme"
    mkdir -p "$dst"
    for name in $names; do
        found=
        for size in 16 22; do
            # Action glyphs first; then apps, places and the rest.
            file=$( { find "$src/actions" -path "*/$size/$name.svg"
                      find "$src" -path "*/$size/$name.svg" -not -path "$src/actions/*" | sort; } | head -1 || true)
            if [ -n "$file" ]; then
                mkdir -p "$dst/$size"
                cp -L "$file" "$dst/$size/$name.svg"
                found=1
            fi
        done
        if [ -z "$found" ]; then
            # Only drawn large (a coloured application icon): it scales down.
            file=$(find "$src" -name "$name.svg" -not -path '*@*' -not -path '*/symbolic/*' | sort | head -1 || true)
            if [ -n "$file" ]; then
                mkdir -p "$dst/scalable"
                cp -L "$file" "$dst/scalable/$name.svg"
            elif [ "$theme" = breeze ]; then
                echo "missing in $theme: $name" >&2
                exit 1
            fi
        fi
    done
done
# The dark variant keeps only what it draws differently; the rest it inherits.
(cd "$out/vx-breeze-dark" && find . -name '*.svg' | while read -r f; do
    ! cmp -s "$f" "../vx-breeze/$f" || rm "$f"
done)

for theme in breeze breeze-dark; do
    dst="$out/vx-$theme"
    find "$dst" -type d -empty -delete
    dirs=$(cd "$dst" && ls -d */ 2>/dev/null | tr -d / | paste -sd, -)
    {
        echo "[Icon Theme]"
        echo "Name=vx-$theme"
        echo "Comment=The icons this program uses, from Breeze $version (LGPL-3.0-or-later)"
        [ "$theme" = breeze ] || echo "Inherits=vx-breeze"
        echo "Directories=$dirs"
        for d in ${dirs//,/ }; do
            echo
            echo "[$d]"
            case $d in
            16) echo "Size=16"; echo "MinSize=8"; echo "MaxSize=20" ;;
            22) echo "Size=22"; echo "MinSize=21"; echo "MaxSize=512" ;;
            scalable) echo "Size=48"; echo "MinSize=8"; echo "MaxSize=512" ;;
            esac
            echo "Type=Scalable"
        done
    } > "$dst/index.theme"
done

{
    echo '<!DOCTYPE RCC>'
    echo '<RCC version="1.0">'
    echo '<qresource prefix="/icons">'
    for size in 16 22 24 32 48 64 128 256; do
        echo "    <file alias=\"application/$size.png\">../../packaging/icons/${size}x$size/vextori-dodi-raderi.png</file>"
    done
    (cd "$out" && find vx-breeze vx-breeze-dark -type f | sort | sed 's|.*|    <file>&</file>|')
    echo '</qresource>'
    echo '</RCC>'
} > "$out/icons.qrc"
echo "$version" > "$out/VERSION"
echo "bundled $(echo "$names" | wc -w) icons from breeze-icon-theme $version"
