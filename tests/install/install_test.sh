#!/usr/bin/env bash
# Installs into a temporary prefix and checks what a desktop needs; builds the
# Debian package and lists its contents.  usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
passes=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    echo "ok   $what"
    passes=$((passes + 1))
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
p=$tmp/prefix
check "brellix in bin/" test -x "$p/bin/brellix"
check "brellix-dump in bin/" test -x "$p/bin/brellix-dump"
check "desktop entry" test -f "$p/share/applications/brellix.desktop"
check "desktop entry is valid" desktop-file-validate "$p/share/applications/brellix.desktop"
check "desktop entry runs brellix with the file" grep -qx 'Exec=brellix %f' "$p/share/applications/brellix.desktop"
check "desktop entry takes TIFF files" grep -qx 'MimeType=image/tiff;' "$p/share/applications/brellix.desktop"
check "icon in the hicolor theme" test -f "$p/share/icons/hicolor/scalable/apps/brellix.svg"
check "manual page of brellix" grep -q '^\.TH BRELLIX 1' "$p/share/man/man1/brellix.1"
check "manual page of brellix-dump" grep -q '^\.TH BRELLIX-DUMP 1' "$p/share/man/man1/brellix-dump.1"
check "brellix --version" test "$("$p/bin/brellix" --version)" = "brellix 2.3.2"
check "brellix-dump --version" test "$("$p/bin/brellix-dump" --version)" = "brellix-dump 2.3.2"
check "brellix --help names its options" sh -c "'$p/bin/brellix' --help | grep -q -- --version"
check "the installed lister writes PDF reports" sh -c "'$build/tools/make-sample-tiff' '$tmp/s.tif' && '$p/bin/brellix-dump' --pdf '$tmp/s.pdf' '$tmp/s.tif' && test -s '$tmp/s.pdf'"

(cd "$build" && cpack -G DEB -B "$tmp/package" >/dev/null)
deb=$(ls "$tmp"/package/brellix_2.3.2_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/brellix ./usr/bin/brellix-dump ./usr/libexec/brellix/brellix-dump-pdf ./usr/share/applications/brellix.desktop \
  ./usr/share/icons/hicolor/scalable/apps/brellix.svg ./usr/share/man/man1/brellix.1; do
  check "package holds $f" grep -q " $f\$" <<<"$contents"
done
check "package declares its dependencies" sh -c "dpkg-deb -f '$deb' Depends | grep -q libqt6widgets6"
echo "$contents" | awk '{print $6}'

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
