#!/usr/bin/env bash
# Runs lintian on the Debian packages: no errors and no warnings.
# Exits 77 (skipped) where lintian is not installed.
# usage: lintian_test.sh PACKAGE_DIR
set -euo pipefail
packages=$1
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (Debian package lintian): skipped"
  exit 77
fi
source "$(dirname "$0")/checks.sh"
set +e
report=$(lintian --display-info --pedantic --no-cfg --fail-on error,warning "$packages"/*.deb 2>&1)
status=$?
set -e
[ -z "$report" ] || echo "$report"
count() { grep -c "^$1: " <<<"$report" || true; }
echo "lintian $(lintian --version | awk '{print $2}'): $(count E) errors, $(count W) warnings, $(count I) notes, $(count P) pedantic"
check_equal "lintian: no errors" 0 "$(count E)"
check_equal "lintian: no warnings" 0 "$(count W)"
check_equal "lintian passes both packages" 0 "$status"
finish
