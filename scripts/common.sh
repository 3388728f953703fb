# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${VISTRELLA_BUILD_DIR:-$ROOT/build}

install_packages() {
    missing=""
    for pkg in $(grep -v -E '^\s*(#|$)' "$ROOT/scripts/packages.txt"); do
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        case "$status" in
            *"install ok installed"*) ;;
            *) missing="$missing $pkg" ;;
        esac
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

build_project() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${VISTRELLA_BUILD_TYPE:-RelWithDebInfo} "$@"
    cmake --build "$BUILD_DIR" -j "$(nproc)"
}
