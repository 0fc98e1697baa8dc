#!/usr/bin/env bash
# The library as programs outside the project get it: installed by CMake into
# a prefix, or unpacked from its Debian packages. Its headers stand alone;
# the README's example, a program found through pkg-config and one through
# CMake's find_package(Brellix) are built against the installed files only,
# run, and print what brellix-dump says of the same files; they ask for the
# public version node of the library alone (the ABI check).
# usage: library_test.sh BUILD_DIR VERSION README prefix
#        library_test.sh BUILD_DIR VERSION README packages PACKAGE_DIR
set -euo pipefail
build=$1
version=$2
readme=$3
mode=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)

if [ "$mode" = packages ]; then
  arch=$(dpkg --print-architecture)
  for p in libbrellix0 libbrellix-dev; do dpkg-deb -x "$5/${p}_${version}_$arch.deb" "$tmp/root"; done
  prefix=$tmp/root/usr
else
  cmake --install "$build" --prefix "$tmp/root/usr" --component library >/dev/null
  cmake --install "$build" --prefix "$tmp/root/usr" --component dev >/dev/null
  prefix=$tmp/root/usr
fi
libdir=$prefix/lib/$multiarch
export PKG_CONFIG_PATH=$libdir/pkgconfig PKG_CONFIG_LIBDIR=$libdir/pkgconfig
check "the library and its links are in lib/$multiarch" sh -c \
  "test -f '$libdir/libbrellix.so.$version' && test -L '$libdir/libbrellix.so.0' && test -L '$libdir/libbrellix.so'"

# The installed headers: the public ones alone, each one enough by itself.
check_equal "the headers are include/brellix's public ones" \
  "ByteMap.h Check.h Error.h Export.h File.h Source.h Values.h Version.h brellix.h" "$(ls "$prefix/include/brellix" | paste -sd ' ')"
for h in "$prefix"/include/brellix/*.h; do
  check "$(basename "$h") compiles on its own, with no header but the installed ones" \
    sh -c "echo '#include <brellix/$(basename "$h")>' | g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I'$prefix/include' -x c++ -"
done
check "no header names the library's internals" sh -c "! grep -l 'tiff/\|library/\|cli/' '$prefix'/include/brellix/*.h"
check_equal "pkg-config knows its version" "$version" "$(pkg-config --modversion brellix)"
# brellix.pc finds the installation from where it lies itself (${pcfiledir}), whatever the prefix.
check_equal "pkg-config's flags point into the installation" "-I$prefix/include -L$libdir -lbrellix" \
  "$(pkg-config --cflags --libs brellix | python3 -c 'import os, sys
print(" ".join(w[:2] + os.path.normpath(w[2:]) if w[:2] in ("-I", "-L") else w for w in sys.stdin.read().split()))')"

# The README's example, as written there, built with pkg-config's flags.
sed -n '/^### From C++/,/^### /p' "$readme" | sed -n '/^```cpp$/,/^```$/p' | sed '1d;$d' >"$tmp/facts.cpp"
check "the README has a C++ example" test -s "$tmp/facts.cpp"
build_line=$(sed -n '/^### From C++/,/^### /p' "$readme" | grep -m1 '^g++ ')
check "the README's build line uses pkg-config" grep -q 'pkg-config --cflags --libs brellix' <<<"$build_line"
(cd "$tmp" && eval "${build_line%%&&*}") >"$tmp/build.log" 2>&1
check "the README's example builds with the README's line" test -x "$tmp/facts"
"$build/tools/make-sample-tiff" "$tmp/s.tif" --directories
LD_LIBRARY_PATH=$libdir outside "$tmp/facts" "$tmp/s.tif" >"$tmp/facts.out"
expected=$("$build/cli/brellix-dump" --all --json --values --subifds "$tmp/s.tif" | python3 -c '
import json, sys
def walk(d):
    for e in d["entries"]:
        print(d["kind"], e["position"], e["name"] or "?")
    for s in d.get("subIfds", []):
        if "error" not in s:
            walk(s)
for p in json.load(sys.stdin)["pages"]:
    walk(p)')
findings=$("$build/cli/brellix-dump" --check --jsonl "$tmp/s.tif" | python3 -c '
import json, sys
for line in sys.stdin:
    f = json.loads(line)
    print(f["pos"], f["code"])')
check_equal "the README's example prints every entry, then every finding, as brellix-dump gives them" \
  "$(printf '%s\n%s' "$expected" "$findings" | sed '/^$/d')" "$(cat "$tmp/facts.out")"

# A fuller program, through pkg-config and through find_package.
g++ -std=c++20 -O1 "$here/outside/FileFacts.cpp" -o "$tmp/file-facts" $(pkg-config --cflags --libs brellix)
cmake -S "$here/outside" -B "$tmp/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$tmp/cmake.log" 2>&1 &&
  cmake --build "$tmp/cmake" >>"$tmp/cmake.log" 2>&1 || cat "$tmp/cmake.log"
check "find_package(Brellix) builds the program" test -x "$tmp/cmake/file-facts"
files=("$tmp/s.tif")
"$build/tools/make-sample-tiff" "$tmp/sample.tif"
"$build/tools/make-sample-tiff" "$tmp/sample-be.tif" --big-endian
"$build/tools/make-sample-tiff" "$tmp/directories-be.tif" --directories --big-endian
printf 'PK\003\004 not a TIFF file' >"$tmp/archive.zip"
head -c 100 "$tmp/sample.tif" >"$tmp/cut.tif"
files+=("$tmp/sample.tif" "$tmp/sample-be.tif" "$tmp/directories-be.tif" "$tmp/archive.zip" "$tmp/cut.tif")
for program in "$tmp/file-facts" "$tmp/cmake/file-facts"; do
  check "$(basename "$(dirname "$program")")/file-facts: every entry, finding and byte range as brellix-dump gives them" \
    env LD_LIBRARY_PATH="$libdir" BRELLIX_PRELOAD="${BRELLIX_PRELOAD:-}" python3 "$here/outside/compare_facts.py" \
    "$build/cli/brellix-dump" "$program" "$version" "${files[@]}"
done
env LD_LIBRARY_PATH="$libdir" BRELLIX_PRELOAD="${BRELLIX_PRELOAD:-}" python3 "$here/outside/compare_facts.py" \
  "$build/cli/brellix-dump" "$tmp/file-facts" "$version" "${files[@]}" | tail -n 1 | sed 's/^/     /'

# The ABI: the programs need libbrellix.so.0 and the public version node alone.
for program in "$tmp/facts" "$tmp/file-facts" "$tmp/cmake/file-facts"; do
  check_equal "$(basename "$program") needs libbrellix.so.0's node BRELLIX_0 alone" "BRELLIX_0" \
    "$(readelf -V -W "$program" | sed -n 's/.*Name: \(BRELLIX[^ ]*\).*/\1/p' | sort -u | paste -sd ' ')"
  check "$(basename "$program") links libbrellix.so.0" sh -c "readelf -d '$program' | grep -q 'NEEDED.*\\[libbrellix.so.0\\]'"
done
finish
