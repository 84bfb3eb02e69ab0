# Shared by play.sh and test.sh: installs the Debian packages the build needs
# (only those missing; with sudo when not root) and configures a build folder.
# Usage: source tools/setup.sh; halvorn_install; halvorn_configure DIR [cmake args...]
# tools/fuzz.sh also installs HALVORN_FUZZ_PACKAGES (halvorn_install_packages).
set -euo pipefail

HALVORN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HALVORN_PACKAGES=(
  build-essential cmake ninja-build pkg-config python3 git
  nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcpp-httplib-dev libssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libwebp-dev fonts-dejavu-core
  libimgui-dev libstb-dev
  xvfb xauth
)
# Only for the fuzz targets: clang and its libFuzzer runtime (libclang_rt.fuzzer).
HALVORN_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

halvorn_install() { halvorn_install_packages "${HALVORN_PACKAGES[@]}"; }

halvorn_install_packages() {
  local missing=()
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

halvorn_configure() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$HALVORN_ROOT" -B "$dir" -G Ninja "$@"
  fi
}

halvorn_jobs() { nproc 2>/dev/null || echo 4; }
