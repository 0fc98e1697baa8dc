# Shared by the install and package tests: counted checks and the closing line.
# Sourced, not run.
failures=0
passes=0

# check DESCRIPTION COMMAND...: runs the command quietly and counts the result.
check() {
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

# check_equal DESCRIPTION EXPECTED ACTUAL: compares two texts and shows both on a mismatch.
check_equal() {
  if [ "$2" = "$3" ]; then
    echo "ok   $1"
    passes=$((passes + 1))
  else
    echo "FAIL $1"
    diff <(echo "$2") <(echo "$3") | sed 's/^/     /' || true
    failures=$((failures + 1))
  fi
}

# check_pdf_refused OUT.pdf LISTER_COMMAND...: --pdf of a lister that has no PDF
# writer beside it exits 2, names the package that brings one and writes nothing.
check_pdf_refused() {
  local out=$1
  shift
  local message status
  set +e
  message=$("$@" 2>&1 >/dev/null)
  status=$?
  set -e
  check_equal "--pdf without the PDF writer exits 2" 2 "$status"
  check "... names the package to install" grep -q "install the brellix package" <<<"$message"
  check "... and writes no file" test ! -e "$out"
  echo "     $message"
}

# check_icons SHARE_DIR: the icon in each of the theme's fixed sizes is a PNG
# file of exactly that many pixels.
check_icons() {
  local size
  for size in 16 22 24 32 48 64 128 256; do
    check_equal "the ${size}x${size} icon has ${size}x${size} pixels" "${size}x${size}" \
      "$(python3 "$(dirname "${BASH_SOURCE[0]}")/png_size.py" "$1/icons/hicolor/${size}x${size}/apps/brellix.png" 2>&1)"
  done
}

# outside COMMAND...: runs a program that is not built with the sanitizers
# (Python, a program built here) with the runtime a sanitizer build's library
# needs loaded first, when the test is given one (BRELLIX_PRELOAD).
outside() {
  if [ -n "${BRELLIX_PRELOAD:-}" ]; then
    env LD_PRELOAD="$BRELLIX_PRELOAD" ASAN_OPTIONS=detect_leaks=0 "$@"
  else
    "$@"
  fi
}

# finish: prints the closing line and exits non-zero on any failure.
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
