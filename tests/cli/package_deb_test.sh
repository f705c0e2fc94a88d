#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks what it holds: both
# executables, the desktop entry, the icon and the manual page, the Qt
# libraries among its dependencies, and a command-line companion without
# widgets that runs from the unpacked package.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
deb=$(ls "$out"/*.deb)
contents=$(dpkg -c "$deb")
for file in ./usr/bin/tarnwick ./usr/bin/tarnwick-cli ./usr/share/applications/tarnwick.desktop \
            ./usr/share/icons/hicolor/scalable/apps/tarnwick.svg ./usr/share/man/man1/tarnwick-cli.1.gz; do
  if ! grep -q " $file\$" <<<"$contents"; then
    echo "the package lacks $file:"
    echo "$contents"
    exit 1
  fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6widgets6; do
  if ! grep -q "$lib" <<<"$depends"; then
    echo "Depends lacks $lib: $depends"
    exit 1
  fi
done

dpkg-deb -x "$deb" "$out/root"
if readelf -d "$out/root/usr/bin/tarnwick-cli" | grep -E "libQt6(Gui|Widgets)"; then
  echo "tarnwick-cli links a widget library"
  exit 1
fi
version=$(HOME="$out" XDG_CONFIG_HOME="$out/c" XDG_DATA_HOME="$out/d" "$out/root/usr/bin/tarnwick-cli" --version)
[[ "$version" == "tarnwick-cli "* ]] || { echo "unexpected --version: $version"; exit 1; }
echo "$(basename "$deb"): $(wc -l <<<"$contents") entries, Depends: $depends"
