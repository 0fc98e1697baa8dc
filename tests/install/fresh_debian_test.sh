#!/usr/bin/env bash
# Installs the packages with apt on a fresh minimal Debian system (a
# debootstrap chroot of the host's release) and runs every program there: the
# lister alone first, then with the window's package, whose window must come up
# on a virtual display; the Python module, and a program built against the
# library's development package; then removes them all again.
#
# It needs root, debootstrap and the Debian archive, and takes minutes, so it
# runs only when BRELLIX_CHROOT_TEST is set; otherwise it exits 77 (skipped).
# The minimal system is kept as a tarball (BRELLIX_CHROOT_BASE, by default in
# the build folder) and unpacked anew for each run.
# usage: fresh_debian_test.sh PACKAGE_DIR BUILD_DIR VERSION
set -euo pipefail
packages=$1
build=$2
version=$3
if [ -z "${BRELLIX_CHROOT_TEST:-}" ]; then
  echo "set BRELLIX_CHROOT_TEST=1 to install the packages on a fresh Debian system: skipped"
  exit 77
fi
source "$(dirname "$0")/checks.sh"
if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
  echo "FAIL this test needs root and debootstrap (Debian package debootstrap)"
  exit 1
fi
arch=$(dpkg --print-architecture)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
base=${BRELLIX_CHROOT_BASE:-$build/debian-$suite-minbase.tar}
root=$(mktemp -d "${TMPDIR:-/tmp}/brellix-debian.XXXXXX")
display_pid=
window_pid=
cleanup() {
  [ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null || true
  [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if mountpoint -q "$root/proc"; then umount "$root/proc" || umount -l "$root/proc"; fi
  # Never delete through a mount that is still there.
  if ! mountpoint -q "$root/proc"; then rm -rf "$root"; fi
}
trap cleanup EXIT

if [ ! -f "$base" ]; then
  echo "making a minimal Debian $suite system (once; kept in $base)"
  debootstrap --variant=minbase "$suite" "$root" >"$root.log" 2>&1 || { tail -n 20 "$root.log"; exit 1; }
  rm -f "$root.log"
  tar -C "$root" -cf "$base.part" . && mv "$base.part" "$base"
else
  tar -C "$root" -xf "$base"
fi
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/tmp/debs"
cp "$packages"/*_"${version}_$arch.deb" "$root/tmp/debs/"
"$build/tools/make-sample-tiff" "$root/tmp/s.tif"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
apt_install() {  # apt_install PACKAGE...: installs and prints apt's summary line
  in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@" >"$root/tmp/apt.log" 2>&1 ||
    { tail -n 20 "$root/tmp/apt.log"; return 1; }
  grep -E 'newly installed|additional disk space' "$root/tmp/apt.log" | sed 's/^/     /'
}
in_root apt-get update -qq

echo "== brellix-cli alone, with the library it links"
apt_install "/tmp/debs/libbrellix0_${version}_$arch.deb" "/tmp/debs/brellix-cli_${version}_$arch.deb"
check "the ldconfig cache knows libbrellix.so.0" sh -c "chroot '$root' ldconfig -p | grep -q 'libbrellix.so.0 '"
check "brellix-cli installs no Qt" sh -c "! chroot '$root' dpkg-query -W -f='\${Package}\n' | grep -i qt"
check_equal "brellix-dump --version" "brellix-dump $version" "$(in_root brellix-dump --version)"
check "brellix-dump lists the sample" sh -c "chroot '$root' brellix-dump --all /tmp/s.tif | grep -q ImageWidth"
check "brellix-dump --json writes the listing" sh -c "chroot '$root' brellix-dump --json /tmp/s.tif | grep -q '\"pageCount\": *3'"
check "man finds the lister's manual page" test -f "$root/usr/share/man/man1/brellix-dump.1.gz"
check_pdf_refused "$root/tmp/none.pdf" in_root brellix-dump --pdf /tmp/none.pdf /tmp/s.tif

echo "== brellix"
apt_install "/tmp/debs/brellix_${version}_$arch.deb"
check_equal "brellix --version" "brellix $version" "$(in_root brellix --version)"
check "brellix-dump --pdf writes the report through the PDF writer" \
  sh -c "chroot '$root' brellix-dump --page 2 --pdf /tmp/s.pdf /tmp/s.tif && head -c 5 '$root/tmp/s.pdf' | grep -qx '%PDF-'"
if command -v pdffonts >/dev/null; then
  check "the report is set in the Liberation fonts" sh -c "pdffonts '$root/tmp/s.pdf' | grep -q Liberation"
fi
xcb=$(cd "$root" && find usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' | head -n 1)
check "libqt6gui6 brought the xcb platform plugin" test -n "$xcb"
for f in usr/bin/brellix usr/bin/brellix-dump usr/libexec/brellix/brellix-dump-pdf $xcb; do
  check "$f: every library found" sh -c "chroot '$root' ldd '/$f' >/dev/null && ! chroot '$root' ldd '/$f' | grep 'not found'"
done

# The window on a real X server, through the xcb plugin that libqt6gui6 holds.
apt_install xvfb x11-utils
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root Xvfb :57 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
display_pid=$!
sleep 2
chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root DISPLAY=:57 brellix /tmp/s.tif >"$root/tmp/window.log" 2>&1 &
window_pid=$!
shown() { in_root xwininfo -display :57 -name 'Brellix       ' 2>/dev/null | grep -q 'Map State: IsViewable'; }
for _ in $(seq 30); do
  shown && break
  sleep 0.5
done
check "the window comes up on the X display" shown
check "... and is still running" kill -0 "$window_pid"
check "... without a word about missing plugins or fonts" sh -c "! grep -Ei 'plugin|font' '$root/tmp/window.log'"
sed 's/^/     window: /' "$root/tmp/window.log"
kill "$window_pid" 2>/dev/null || true
kill "$display_pid" 2>/dev/null || true
wait "$window_pid" "$display_pid" 2>/dev/null || true
window_pid=
display_pid=

echo "== python3-brellix"
apt_install "/tmp/debs/python3-brellix_${version}_$arch.deb"
check "Debian's python3 imports brellix and reads the sample" \
  in_root python3 -c 'import brellix; f = brellix.open("/tmp/s.tif"); assert f.pageCount == 3, f'
check "its Python files were compiled when it was installed" \
  sh -c "ls '$root'/usr/lib/python3/dist-packages/brellix/__pycache__/__init__.*.pyc"

echo "== libbrellix-dev"
apt_install "/tmp/debs/libbrellix-dev_${version}_$arch.deb" g++ pkg-config
cp "$(dirname "$0")/outside/FileFacts.cpp" "$root/tmp/FileFacts.cpp"
check "a program builds against the installed package with pkg-config" \
  in_root sh -c 'g++ -std=c++20 /tmp/FileFacts.cpp $(pkg-config --cflags --libs brellix) -o /tmp/file-facts'
check "... and runs, with the library's ldconfig cache entry" sh -c "chroot '$root' /tmp/file-facts /tmp/s.tif | grep -q '\"pageCount\": 3'"

echo "== removing"
apt_purge() { in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y "$@" >"$root/tmp/apt.log" 2>&1 || tail -n 20 "$root/tmp/apt.log"; }
apt_purge brellix
check "without brellix the lister still lists" sh -c "chroot '$root' brellix-dump /tmp/s.tif | grep -q ImageWidth"
check_pdf_refused "$root/tmp/none.pdf" in_root brellix-dump --pdf /tmp/none.pdf /tmp/s.tif
apt_purge python3-brellix libbrellix-dev
check "without python3-brellix nothing of the module is left" test ! -e "$root/usr/lib/python3/dist-packages/brellix"
apt_purge brellix-cli libbrellix0
rm -f "$root/tmp/file-facts" "$root/tmp/FileFacts.cpp"
check "purging leaves no file behind" sh -c "test -z \"\$(find '$root/usr' '$root/etc' -name '*brellix*')\""
finish
