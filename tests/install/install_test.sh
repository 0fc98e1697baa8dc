#!/usr/bin/env bash
# Installs into temporary prefixes, whole and by component, and checks what a
# desktop and a shell need.  usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
source "$(dirname "$0")/checks.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
p=$tmp/prefix
libdir=$(cd "$p" && find . -name 'libbrellix.so.0' | sed 's|^\./||; s|/libbrellix.so.0$||')
check "the library in lib/ or lib/<multiarch>/" sh -c "echo '$libdir' | grep -Eqx 'lib(/[a-z0-9_]+-linux-gnu[a-z0-9_]*)?'"
check "the installed programs find it wherever the prefix is" sh -c "readelf -d '$p/bin/brellix-dump' | grep -q 'RUNPATH.*\\\$ORIGIN/../$libdir'"
check "brellix in bin/" test -x "$p/bin/brellix"
check "brellix-dump in bin/" test -x "$p/bin/brellix-dump"
check "PDF writer in libexec/brellix/" test -x "$p/libexec/brellix/brellix-dump-pdf"
check "desktop entry" test -f "$p/share/applications/brellix.desktop"
check_equal "desktop-file-validate: nothing to report on the desktop entry" "" \
  "$(desktop-file-validate "$p/share/applications/brellix.desktop" 2>&1)"
metainfo=$p/share/metainfo/io.github.brellix.reader.metainfo.xml
check "AppStream metadata" test -f "$metainfo"
# The metadata with the desktop entry and icons it names, pedantic issues included.
check_equal "appstreamcli: nothing to report on the installed tree" "✔ Validation was successful." \
  "$(appstreamcli validate-tree --no-net --pedantic --no-color "$p" 2>&1)"
check "the AppStream metadata launches the desktop entry" grep -q '<launchable type="desktop-id">brellix.desktop</launchable>' "$metainfo"
check "its latest release is this version" sh -c "grep -m1 '<release ' '$metainfo' | grep -q 'version=\"$version\"'"
check "desktop entry runs brellix with the file" grep -qx 'Exec=brellix %f' "$p/share/applications/brellix.desktop"
check "desktop entry takes TIFF files" grep -qx 'MimeType=image/tiff;' "$p/share/applications/brellix.desktop"
check "icon in the hicolor theme" test -f "$p/share/icons/hicolor/scalable/apps/brellix.svg"
check_icons "$p/share"
check "manual page of brellix" sh -c "gzip -dc '$p/share/man/man1/brellix.1.gz' | grep -q '^\.TH BRELLIX 1'"
check "manual page of brellix-dump" sh -c "gzip -dc '$p/share/man/man1/brellix-dump.1.gz' | grep -q '^\.TH BRELLIX-DUMP 1'"
check "JSON schema with the lister's documentation" python3 -m json.tool "$p/share/doc/brellix-cli/brellix-dump.schema.json"
check "brellix --version" test "$("$p/bin/brellix" --version)" = "brellix $version"
check "brellix-dump --version" test "$("$p/bin/brellix-dump" --version)" = "brellix-dump $version"
check "brellix --help names its options" sh -c "'$p/bin/brellix' --help | grep -q -- --version"
"$build/tools/make-sample-tiff" "$tmp/s.tif"
check "the installed Python module reads the sample" outside env PYTHONPATH="$p/lib/python3/dist-packages" \
  /usr/bin/python3 -c 'import brellix, sys; assert brellix.open(sys.argv[1]).pageCount == 3' "$tmp/s.tif"
check "... with the library of the prefix" sh -c \
  "ldd '$p'/lib/python3/dist-packages/brellix/_brellix.*.so | grep -q '$p/lib/python3/dist-packages/brellix/../../../.*libbrellix.so.0'"
check "the installed lister writes PDF reports" sh -c "'$p/bin/brellix-dump' --pdf '$tmp/s.pdf' '$tmp/s.tif' && head -c 5 '$tmp/s.pdf' | grep -qx '%PDF-'"

# The library's component: the shared library alone, which the lister needs.
cmake --install "$build" --prefix "$tmp/library" --component library >/dev/null
check_equal "the library component holds the shared library, its soname link, changelog and copyright" \
  "$(printf '%s\n' "$libdir/libbrellix.so.0" "$libdir/libbrellix.so.$version" share/doc/libbrellix0/changelog.gz \
    share/doc/libbrellix0/copyright)" \
  "$(cd "$tmp/library" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)"
check "libbrellix.so.0 is a link to libbrellix.so.$version" test "$(readlink "$tmp/library/$libdir/libbrellix.so.0")" = "libbrellix.so.$version"

# The lister's component and the library: no window, no PDF writer, nothing that needs Qt.
cmake --install "$build" --prefix "$tmp/cli" --component cli >/dev/null
check_equal "the cli component holds the lister, its manual page, documentation and shell completions" \
  "$(printf '%s\n' bin/brellix-dump share/bash-completion/completions/brellix-dump share/doc/brellix-cli/brellix-dump-check.schema.json \
    share/doc/brellix-cli/brellix-dump-map.schema.json share/doc/brellix-cli/brellix-dump.schema.json \
    share/doc/brellix-cli/changelog.gz share/doc/brellix-cli/check-findings.md share/doc/brellix-cli/copyright share/fish/vendor_completions.d/brellix-dump.fish \
    share/man/man1/brellix-dump.1.gz share/zsh/vendor-completions/_brellix-dump)" \
  "$(cd "$tmp/cli" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
set +e
alone=$("$tmp/cli/bin/brellix-dump" --all "$tmp/s.tif" 2>&1)
set -e
check "the lister without the library says what it lacks" grep -q "libbrellix.so.0" <<<"$alone"
cmake --install "$build" --prefix "$tmp/cli" --component library >/dev/null
check "the lister with the library alone lists the sample" sh -c "'$tmp/cli/bin/brellix-dump' --all '$tmp/s.tif' | grep -q ImageWidth"
check_pdf_refused "$tmp/none.pdf" "$tmp/cli/bin/brellix-dump" --pdf "$tmp/none.pdf" "$tmp/s.tif"
finish
