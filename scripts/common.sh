# Shared by the set-up commands: package checks and the build.
# Sourced, not run.

BRELLIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages that building and running the window need (scripts/run):
# GIO's development files find the desktop's applications, rsvg-convert draws
# the icon's fixed sizes, libtiff's and zlib's decode the image data, Little
# CMS's and expat's read the ICC profiles and XMP packets the check judges,
# toml++ reads policy files, pybind11 and Python's development files make the
# Python module.
BRELLIX_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libglib2.0-dev librsvg2-bin fonts-liberation
  libtiff-dev zlib1g-dev liblcms2-dev libexpat1-dev libtomlplusplus-dev
  pybind11-dev python3-dev
)

# Debian packages that the tests need besides (scripts/test): the test
# libraries, the other TIFF tools the listings are compared with (and GDAL's
# validator of cloud-optimized GeoTIFFs, in python3-gdal), the desktop
# entry, AppStream, shell completion, JSON schema and package checks, jq for
# the README's scripting tasks, GNU time and strace for the benchmarks'
# memory figures and the count of the files a run opens, Little CMS's tools
# for an ICC profile to embed, clang for the sanitizers and fuzzing,
# Chromium, which loads the collection report, and pytest and NumPy for the
# Python module's tests.
BRELLIX_TEST_PACKAGES=(
  python3 python3-jsonschema python3-tifffile python3-pytest python3-numpy jq
  libgtest-dev libgmock-dev libbenchmark-dev
  libtiff-tools poppler-utils imagemagick gdal-bin python3-gdal libimage-exiftool-perl liblcms2-utils
  desktop-file-utils appstream bash-completion zsh fish dpkg-dev file lintian xvfb parallel time strace
  clang libclang-rt-dev chromium
)

# Installs the packages that are missing (as root), or says what to install.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "These packages are missing; install them and run this again:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

# Configures and builds into the given folder with the given extra CMake options.
build_tree() {
  local dir=$1
  shift
  cmake -S "$BRELLIX_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel
}
