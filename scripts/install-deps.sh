#!/usr/bin/env bash
# Installs the Debian packages a make target needs when any is missing:
#   build    the build tools and the libraries the program links (libarchive,
#            zlib)
#   demo     the build tools and unzip, which lists the reply packet
#   test     demo's, plus GoogleTest, tmux, faketime, the XFS and btrfs
#            tools for the power-cut test, groff, mandoc and man for the
#            manual page's test, package's for the package's test,
#            and fuzz's for the short runs of the fuzz targets
#   fuzz     the build tools, plus clang and its libFuzzer
#   package  the build tools, plus dpkg-dev and file to make the .deb and
#            lintian to check it
# As root it runs apt-get itself, otherwise through sudo; when neither can be
# done it stops at once and prints the apt-get line to run.
set -euo pipefail

build=(cmake g++ make libarchive-dev zlib1g-dev)
package=(dpkg-dev file lintian)
fuzz=(clang libclang-rt-dev)
case "${1:-}" in
  build) packages=("${build[@]}") ;;
  demo) packages=("${build[@]}" unzip) ;;
  test)
    packages=("${build[@]}" zip unzip libgtest-dev libgmock-dev tmux faketime
      xfsprogs btrfs-progs groff-base mandoc man-db "${package[@]}"
      "${fuzz[@]}")
    ;;
  fuzz) packages=("${build[@]}" "${fuzz[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  *)
    echo "usage: $0 build|demo|test|package|fuzz" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: no dpkg here; make sure these are installed:" \
    "${packages[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 &&
  { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
  # Without a terminal sudo can only go on when it needs no password.
  as_root=(sudo)
else
  echo "install-deps: missing Debian packages: ${missing[*]}" >&2
  echo "install-deps: as root (or with sudo), run:" >&2
  echo "  apt-get update" >&2
  echo "  $line" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
