#!/usr/bin/env bash
# Checks the Debian packages that package_build.sh made: their files, control
# fields and dependencies, the binaries' hardening, the library's symbols, and
# that the programs run from the unpacked packages, the lister with the
# library alone and with the window's package.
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
library_deb=$packages/libbrellix0_${version}_$arch.deb
dev_deb=$packages/libbrellix-dev_${version}_$arch.deb
python_deb=$packages/python3-brellix_${version}_$arch.deb
debs=("$library_deb" "$dev_deb" "$python_deb" "$cli_deb" "$window_deb")
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
check_equal "exactly the five packages" \
  "$(printf '%s\n' "brellix-cli_${version}_$arch.deb" "brellix_${version}_$arch.deb" "libbrellix-dev_${version}_$arch.deb" \
    "libbrellix0_${version}_$arch.deb" "python3-brellix_${version}_$arch.deb" | LC_ALL=C sort)" \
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
check_equal "libbrellix0 holds the shared library and its soname link" \
  "$(printf '%s\n' "./usr/lib/$multiarch/libbrellix.so.0" "./usr/lib/$multiarch/libbrellix.so.$version" \
    ./usr/share/doc/libbrellix0/changelog.gz ./usr/share/doc/libbrellix0/copyright)" \
  "$(dpkg-deb -c "$library_deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)"
check_equal "libbrellix-dev holds the headers, the link to the library, the pkg-config file and the CMake package" \
  "$( (for h in ByteMap Check Error Export File Source Values Version brellix; do echo "./usr/include/brellix/$h.h"; done
      for f in BrellixConfig BrellixConfigVersion BrellixTargets-release BrellixTargets; do
        echo "./usr/lib/$multiarch/cmake/Brellix/$f.cmake"; done
      printf '%s\n' "./usr/lib/$multiarch/libbrellix.so" "./usr/lib/$multiarch/pkgconfig/brellix.pc" \
        ./usr/share/doc/libbrellix-dev/changelog.gz ./usr/share/doc/libbrellix-dev/copyright) | LC_ALL=C sort)" \
  "$(files "$dev_deb")"
python_dir=./usr/lib/python3/dist-packages/brellix
module=$(dpkg-deb -c "$python_deb" | awk '{print $6}' | grep '_brellix\.cpython-.*\.so$' | sed 's|^\./||')
check_equal "python3-brellix holds the module's package: its Python part, the compiled module and the type stubs" \
  "$(printf '%s\n' "$python_dir/__init__.py" "$python_dir/__init__.pyi" "./$module" "$python_dir/py.typed" \
    ./usr/share/doc/python3-brellix/changelog.gz ./usr/share/doc/python3-brellix/copyright | LC_ALL=C sort)" \
  "$(files "$python_deb")"
check "libbrellix.so links to the soname, libbrellix.so.0 to the library" sh -c \
  "dpkg-deb -c '$dev_deb' | grep -q 'libbrellix.so -> libbrellix.so.0$' && dpkg-deb -c '$library_deb' | grep -q 'libbrellix.so.0 -> libbrellix.so.$version$'"
check "every folder is 0755 and every file 0644 or, for a program, 0755" sh -c \
  "! (for d in ${debs[*]}; do dpkg-deb -c \$d; done) | awk '{print \$1}' | grep -Ev '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$'"
check "every file belongs to root" sh -c "! (for d in ${debs[*]}; do dpkg-deb -c \$d; done) | awk '{print \$2}' | grep -v '^root/root$'"

for deb in "${debs[@]}"; do
  name=$(dpkg-deb -f "$deb" Package)
  check_equal "$name: version" "$version" "$(dpkg-deb -f "$deb" Version)"
  check_equal "$name: maintainer" "$maintainer" "$(dpkg-deb -f "$deb" Maintainer)"
  summary=$(dpkg-deb -f "$deb" Description | head -n 1)
  check "$name: a summary line of at most 80 characters" test "${#summary}" -le 80 -a "${#summary}" -gt 0
  check "$name: description lines of at most 80 characters" sh -c "! dpkg-deb -f '$deb' Description | awk 'length > 80' | grep -q ."
done

# Depends: every library package dpkg-shlibdeps finds for the binaries, with a
# version; beside them only what the binaries cannot show.
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$tmp/root"; done
check_icons "$tmp/root/usr/share"
items() { tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep . | LC_ALL=C sort; }
# The programs' libbrellix.so.0 is this very library, unknown to dpkg: the
# packages name its package at their own version instead.
shlibdeps() {  # shlibdeps BINARY...: the Depends dpkg-shlibdeps derives for them
  mkdir -p "$tmp/shlibs/debian"
  : >"$tmp/shlibs/debian/control"
  (cd "$tmp/shlibs" && dpkg-shlibdeps --ignore-missing-info -l"$tmp/root/usr/lib/$multiarch" -O "$@" 2>/dev/null) |
    sed 's/^shlibs:Depends=//' | items
}
cli_depends=$(dpkg-deb -f "$cli_deb" Depends | items)
window_depends=$(dpkg-deb -f "$window_deb" Depends | items)
library_depends=$(dpkg-deb -f "$library_deb" Depends | items)
check_equal "brellix-cli depends on what its binary links, the library of its version among them" \
  "$( (shlibdeps "$tmp/root/usr/bin/brellix-dump"; echo "libbrellix0 (= $version)") | LC_ALL=C sort)" "$cli_depends"
check_equal "brellix depends on what its binaries link, the fonts and the lister and library of its version" \
  "$( (shlibdeps "$tmp/root/usr/bin/brellix" "$tmp/root/usr/libexec/brellix/brellix-dump-pdf"
      printf '%s\n' fonts-liberation "brellix-cli (= $version)" "libbrellix0 (= $version)") | LC_ALL=C sort)" "$window_depends"
check_equal "libbrellix0 depends on what the library links" \
  "$(shlibdeps "$tmp/root/usr/lib/$multiarch/libbrellix.so.$version")" "$library_depends"
check "libbrellix0 needs libtiff, which decodes the image data" sh -c "echo '$library_depends' | grep -q '^libtiff6 ('"
check_equal "libbrellix-dev depends on the library of its version" "libbrellix0 (= $version)" "$(dpkg-deb -f "$dev_deb" Depends)"
python_version=$(echo "$module" | sed -E 's/.*cpython-3([0-9]+)-.*/\1/')
check_equal "python3-brellix depends on what its module links, the library of its version and the Python it is for" \
  "$( (shlibdeps "$tmp/root/$module"
      printf '%s\n' "libbrellix0 (= $version)" "python3 (>= 3.$python_version~)" "python3 (<< 3.$((python_version + 1)))") |
      LC_ALL=C sort)" "$(dpkg-deb -f "$python_deb" Depends | items)"
check_equal "python3-brellix recommends NumPy, for its arrays of many values" "python3-numpy" "$(dpkg-deb -f "$python_deb" Recommends)"
dpkg-deb -e "$python_deb" "$tmp/python-control"
check_equal "python3-brellix compiles its Python files when it is installed and removes them with it" \
  "control md5sums postinst prerm" "$(ls "$tmp/python-control" | paste -sd ' ')"
check "... with Debian's py3compile and py3clean" sh -c \
  "grep -q 'py3compile -p python3-brellix' '$tmp/python-control/postinst' && grep -q 'py3clean -p python3-brellix' '$tmp/python-control/prerm'"
check_equal "libbrellix0's sections" "libs libdevel" "$(dpkg-deb -f "$library_deb" Section) $(dpkg-deb -f "$dev_deb" Section)"

# The library's control files: the ldconfig trigger and no maintainer script,
# shlibs and symbols files that cover every symbol it exports, by version node.
dpkg-deb -e "$library_deb" "$tmp/control"
check_equal "libbrellix0's control files" "control md5sums shlibs symbols triggers" "$(ls "$tmp/control" | paste -sd ' ')"
check_equal "its trigger updates the ldconfig cache" "activate-noawait ldconfig" "$(cat "$tmp/control/triggers")"
check_equal "its shlibs file" "libbrellix 0 libbrellix0 (>= $version)" "$(cat "$tmp/control/shlibs")"
library=$tmp/root/usr/lib/$multiarch/libbrellix.so.$version
check "its symbols file covers every symbol the library exports, and no more (dpkg-gensymbols -c4)" \
  dpkg-gensymbols -c4 -q -plibbrellix0 -v"$version" -e"$library" -I"$tmp/control/symbols" -O"$tmp/symbols.out"
check_equal "the library's soname" "libbrellix.so.0" "$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')"
exported() { readelf --dyn-syms -W "$library" | awk '$7 != "UND" && $8 ~ /@@/ {print $8}' | c++filt; }
# Defined dynamic symbols but the version nodes' own names: each in one of the two nodes.
unversioned=$(readelf --dyn-syms -W "$library" | awk 'NR > 3 && $7 != "UND" && !($7 == "ABS" && $8 ~ /^BRELLIX_/)' |
  grep -Ev "@@BRELLIX_(0|PRIVATE_$version)\$" || true)
check_equal "every exported symbol has a version node, BRELLIX_0 or BRELLIX_PRIVATE_$version" "" "$unversioned"
public=$(exported | grep '@@BRELLIX_0$' || true)
check "the public node holds the API of brellix::api alone" sh -c "[ -n '$(echo "$public" | head -c 1)' ] && ! echo \"\$1\" | grep -v '^\(vtable for \|typeinfo for \|typeinfo name for \)\?brellix::api::'" _ "$public"
check "nothing of the API's implementation is exported" sh -c "! echo \"\$1\" | grep -q 'brellix::api::detail::[A-Za-z]*('" _ "$public"
# Versions as the libraries' shlibs files give them (libxcb1's gives none); the C, C++ and Qt ones have one.
check "the C, C++ and Qt dependencies have versions" sh -c "! (echo '$cli_depends'; echo '$window_depends') | grep -E '^lib(c6|stdc\+\+6|gcc-s1|qt6)' | grep -v '(>= '"
check "the lister's package needs no Qt" sh -c "! echo '$cli_depends' | grep -i qt"
check "the window's package needs libstdc++ and libgcc" sh -c "echo '$window_depends' | grep -q '^libstdc++6 (' && echo '$window_depends' | grep -q '^libgcc-s1 ('"
check "the window's package needs Qt's widgets and printing" sh -c "echo '$window_depends' | grep -q '^libqt6widgets6 (' && echo '$window_depends' | grep -q '^libqt6printsupport6 ('"
check "no platform plugin package: xcb comes with libqt6gui6" sh -c "! echo '$window_depends' | grep -q qt6-qpa-plugins"

# The binaries: stripped and hardened like Debian's own.
for binary in usr/bin/brellix-dump usr/bin/brellix usr/libexec/brellix/brellix-dump-pdf "usr/lib/$multiarch/libbrellix.so.$version" \
  "$module"; do
  f=$tmp/root/$binary
  check "$binary: stripped, also of .comment" sh -c "! readelf -S '$f' | grep -Eq '\.(debug_info|symtab|comment) '"
  if [ "$hardening" != hardened ]; then
    echo "     $binary: not checked for hardening (BRELLIX_HARDENING=OFF)"
    continue
  fi
  case $binary in
    *.so | *.so.*) check "$binary: position-independent" sh -c "readelf -h '$f' | grep -q 'DYN '" ;;
    *) check "$binary: position-independent" sh -c "readelf -h '$f' | grep -q 'DYN ' && readelf -d '$f' | grep -q 'FLAGS_1.*PIE'" ;;
  esac
  check "$binary: full RELRO" sh -c "readelf -l '$f' | grep -q GNU_RELRO && readelf -d '$f' | grep -Eq 'BIND_NOW|FLAGS.*NOW'"
  if [ "$binary" = "$module" ]; then
    # Built with the same flags; its memcpy and memset all copy into buffers of sizes not known when it is
    # compiled, which leave nothing to fortify (lintian's hardening tags say nothing of it).
    echo "     $binary: no calls to fortify"
  else
    check "$binary: fortified calls" sh -c "readelf --dyn-syms -W '$f' | grep -v __stack_chk_fail | grep -Eq '__[a-z0-9_]+_chk(@|$)'"
  fi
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
dpkg-deb -x "$library_deb" "$tmp/cli-only"
check "the lister with the library alone lists the sample" sh -c "'$tmp/cli-only/usr/bin/brellix-dump' --all '$tmp/s.tif' | grep -q ImageWidth"
check "the Python module from the unpacked packages reads the sample with the library beside it" sh -c \
  "PYTHONPATH='$tmp/root/usr/lib/python3/dist-packages' /usr/bin/python3 -c 'import brellix, sys; f = brellix.open(sys.argv[1]); assert f.pageCount == 3; assert brellix.__file__.startswith(sys.argv[2])' '$tmp/s.tif' '$tmp/root'"
check "the lister finds the library beside it, not in the system's folders" sh -c \
  "ldd '$tmp/cli-only/usr/bin/brellix-dump' | grep -q '$tmp/cli-only/usr/bin/../lib/$multiarch/libbrellix.so.0'"
check "the lister's binary links no Qt" sh -c "! readelf -d '$tmp/cli-only/usr/bin/brellix-dump' | grep -i qt"
check_pdf_refused "$tmp/none.pdf" "$tmp/cli-only/usr/bin/brellix-dump" --pdf "$tmp/none.pdf" "$tmp/s.tif"
check "with brellix, the lister hands --pdf to the PDF writer" \
  sh -c "'$root/usr/bin/brellix-dump' --page 2 --pdf '$tmp/s.pdf' '$tmp/s.tif' && head -c 5 '$tmp/s.pdf' | grep -qx '%PDF-'"
check "the window answers --version" test "$("$root/usr/bin/brellix" --version)" = "brellix $version"
check "the PDF writer's libraries are all found" sh -c "! ldd '$root/usr/libexec/brellix/brellix-dump-pdf' | grep 'not found'"
for deb in "${debs[@]}"; do
  echo "     $(dpkg-deb -f "$deb" Package): $(du -k "$deb" | cut -f1) KB file, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KB"
  echo "       Depends: $(dpkg-deb -f "$deb" Depends)"
done
finish
