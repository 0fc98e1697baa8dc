#!/usr/bin/env bash
# Checks the Debian packages that package_build.sh made: their files, control
# fields and dependencies, the binaries' hardening, and that the programs run
# from the unpacked packages, the lister alone and with the window's package.
# usage: package_test.sh PACKAGE_DIR BUILD_DIR VERSION MAINTAINER hardened|plain
#   (plain: the build was configured with BRELLIX_HARDENING=OFF)
set -euo pipefail
packages=$1
build=$2
version=$3
maintainer=$4
hardening=$5
source "$(dirname "$0")/checks.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
arch=$(dpkg --print-architecture)
cli_deb=$packages/brellix-cli_${version}_$arch.deb
window_deb=$packages/brellix_${version}_$arch.deb
check_equal "exactly the two packages" "$(printf '%s\n' "brellix-cli_${version}_$arch.deb" "brellix_${version}_$arch.deb" | LC_ALL=C sort)" \
  "$(cd "$packages" && ls ./*.deb | sed 's|^\./||' | LC_ALL=C sort)"

files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort; }
check_equal "brellix-cli holds the lister, its manual page, its documentation and shell completions" \
  "$(printf '%s\n' ./usr/bin/brellix-dump ./usr/share/bash-completion/completions/brellix-dump \
    ./usr/share/doc/brellix-cli/brellix-dump-check.schema.json ./usr/share/doc/brellix-cli/brellix-dump-map.schema.json \
    ./usr/share/doc/brellix-cli/brellix-dump.schema.json ./usr/share/doc/brellix-cli/changelog.gz \
    ./usr/share/doc/brellix-cli/check-findings.md \
    ./usr/share/doc/brellix-cli/copyright ./usr/share/fish/vendor_completions.d/brellix-dump.fish \
    ./usr/share/man/man1/brellix-dump.1.gz ./usr/share/zsh/vendor-completions/_brellix-dump)" \
  "$(files "$cli_deb")"
check_equal "brellix holds the window, the PDF writer, desktop entry, AppStream metadata, icons and manual page" \
  "$( (printf '%s\n' ./usr/bin/brellix ./usr/libexec/brellix/brellix-dump-pdf ./usr/share/applications/brellix.desktop \
    ./usr/share/metainfo/io.github.brellix.reader.metainfo.xml ./usr/share/doc/brellix/changelog.gz ./usr/share/doc/brellix/copyright ./usr/share/icons/hicolor/scalable/apps/brellix.svg \
    ./usr/share/man/man1/brellix.1.gz
    for size in 16 22 24 32 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/brellix.png"; done) |
    LC_ALL=C sort)" \
  "$(files "$window_deb")"
check "every folder is 0755 and every file 0644 or, for a program, 0755" sh -c \
  "! (dpkg-deb -c '$cli_deb'; dpkg-deb -c '$window_deb') | awk '{print \$1}' | grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$'"
check "every file belongs to root" sh -c "! (dpkg-deb -c '$cli_deb'; dpkg-deb -c '$window_deb') | awk '{print \$2}' | grep -v '^root/root$'"

for deb in "$cli_deb" "$window_deb"; do
  name=$(dpkg-deb -f "$deb" Package)
  check_equal "$name: version" "$version" "$(dpkg-deb -f "$deb" Version)"
  check_equal "$name: maintainer" "$maintainer" "$(dpkg-deb -f "$deb" Maintainer)"
  summary=$(dpkg-deb -f "$deb" Description | head -n 1)
  check "$name: a summary line of at most 80 characters" test "${#summary}" -le 80 -a "${#summary}" -gt 0
  check "$name: description lines of at most 80 characters" sh -c "! dpkg-deb -f '$deb' Description | awk 'length > 80' | grep -q ."
done

# Depends: every library package dpkg-shlibdeps finds for the binaries, with a
# version; beside them only what the binaries cannot show.
dpkg-deb -x "$cli_deb" "$tmp/root"
dpkg-deb -x "$window_deb" "$tmp/root"
check_icons "$tmp/root/usr/share"
items() { tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep . | LC_ALL=C sort; }
shlibdeps() {  # shlibdeps BINARY...: the Depends dpkg-shlibdeps derives for them
  mkdir -p "$tmp/shlibs/debian"
  : >"$tmp/shlibs/debian/control"
  (cd "$tmp/shlibs" && dpkg-shlibdeps -O "$@" 2>/dev/null) | sed 's/^shlibs:Depends=//' | items
}
cli_depends=$(dpkg-deb -f "$cli_deb" Depends | items)
window_depends=$(dpkg-deb -f "$window_deb" Depends | items)
check_equal "brellix-cli depends on what its binary links" "$(shlibdeps "$tmp/root/usr/bin/brellix-dump")" "$cli_depends"
check_equal "brellix depends on what its binaries link, the fonts and the lister of its version" \
  "$( (shlibdeps "$tmp/root/usr/bin/brellix" "$tmp/root/usr/libexec/brellix/brellix-dump-pdf"
      printf '%s\n' fonts-liberation "brellix-cli (= $version)") | LC_ALL=C sort)" "$window_depends"
# Versions as the libraries' shlibs files give them (libxcb1's gives none); the C, C++ and Qt ones have one.
check "the C, C++ and Qt dependencies have versions" sh -c "! (echo '$cli_depends'; echo '$window_depends') | grep -E '^lib(c6|stdc\+\+6|gcc-s1|qt6)' | grep -v '(>= '"
check "the lister's package needs no Qt" sh -c "! echo '$cli_depends' | grep -i qt"
check "the window's package needs libstdc++ and libgcc" sh -c "echo '$window_depends' | grep -q '^libstdc++6 (' && echo '$window_depends' | grep -q '^libgcc-s1 ('"
check "the window's package needs Qt's widgets and printing" sh -c "echo '$window_depends' | grep -q '^libqt6widgets6 (' && echo '$window_depends' | grep -q '^libqt6printsupport6 ('"
check "no platform plugin package: xcb comes with libqt6gui6" sh -c "! echo '$window_depends' | grep -q qt6-qpa-plugins"

# The binaries: stripped and hardened like Debian's own.
for binary in usr/bin/brellix-dump usr/bin/brellix usr/libexec/brellix/brellix-dump-pdf; do
  f=$tmp/root/$binary
  check "$binary: stripped, also of .comment" sh -c "! readelf -S '$f' | grep -Eq '\.(debug_info|symtab|comment) '"
  if [ "$hardening" != hardened ]; then
    echo "     $binary: not checked for hardening (BRELLIX_HARDENING=OFF)"
    continue
  fi
  check "$binary: position-independent" sh -c "readelf -h '$f' | grep -q 'DYN ' && readelf -d '$f' | grep -q 'FLAGS_1.*PIE'"
  check "$binary: full RELRO" sh -c "readelf -l '$f' | grep -q GNU_RELRO && readelf -d '$f' | grep -Eq 'BIND_NOW|FLAGS.*NOW'"
  check "$binary: fortified calls" sh -c "readelf --dyn-syms -W '$f' | grep -v __stack_chk_fail | grep -Eq '__[a-z0-9_]+_chk(@|$)'"
  check "$binary: stack protector" sh -c "readelf --dyn-syms -W '$f' | grep -q '__stack_chk_fail'"
done

# The documents: compressed the way Debian wants, the changelog at this version.
for doc in usr/share/man/man1/brellix.1.gz usr/share/man/man1/brellix-dump.1.gz usr/share/doc/brellix/changelog.gz \
  usr/share/doc/brellix-cli/changelog.gz; do
  check "$doc: gzip -9n" sh -c "gzip -dc '$tmp/root/$doc' | gzip -9n | cmp -s - '$tmp/root/$doc'"
done
check "the changelog's latest entry is this version" \
  sh -c "gzip -dc '$tmp/root/usr/share/doc/brellix-cli/changelog.gz' | head -n 1 | grep -q '^brellix ($version) '"
check "the copyright file is machine-readable" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$tmp/root/usr/share/doc/brellix-cli/copyright"

# The unpacked programs run; the lister without the window's package asks for it.
root=$tmp/root
"$build/tools/make-sample-tiff" "$tmp/s.tif"
mkdir "$tmp/cli-only"
dpkg-deb -x "$cli_deb" "$tmp/cli-only"
check "the lister lists the sample" sh -c "'$tmp/cli-only/usr/bin/brellix-dump' --all '$tmp/s.tif' | grep -q ImageWidth"
check "the lister's binary links no Qt" sh -c "! readelf -d '$tmp/cli-only/usr/bin/brellix-dump' | grep -i qt"
check_pdf_refused "$tmp/none.pdf" "$tmp/cli-only/usr/bin/brellix-dump" --pdf "$tmp/none.pdf" "$tmp/s.tif"
check "with brellix, the lister hands --pdf to the PDF writer" \
  sh -c "'$root/usr/bin/brellix-dump' --page 2 --pdf '$tmp/s.pdf' '$tmp/s.tif' && head -c 5 '$tmp/s.pdf' | grep -qx '%PDF-'"
check "the window answers --version" test "$("$root/usr/bin/brellix" --version)" = "brellix $version"
check "the PDF writer's libraries are all found" sh -c "! ldd '$root/usr/libexec/brellix/brellix-dump-pdf' | grep 'not found'"
for deb in "$cli_deb" "$window_deb"; do
  echo "     $(dpkg-deb -f "$deb" Package): $(du -k "$deb" | cut -f1) KB file, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KB"
  echo "       Depends: $(dpkg-deb -f "$deb" Depends)"
done
finish
