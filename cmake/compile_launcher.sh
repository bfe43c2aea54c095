#!/bin/sh
# The compiler launcher of every target (cmake/Toolchain.cmake): the compiler cache for each unit
# but a precompiled header.
#
# Clang writes into a precompiled header the absolute paths of the files it was made from, and a
# unit compiled with it opens them again. One taken from the cache may have been made in another
# clone (scripts/build-cost's scratch clone, CI's previous checkout), whose files are gone, and the
# first unit compiled for real with it fails. So a precompiled header is compiled here every time,
# and beside it goes a checksum of what it was made from, with this clone's path taken out. The
# units that use it hash that checksum instead of the file (ccache's pch_external_checksum), so
# that a clean clone still finds them in the cache.
set -eu
ccache=$1
shift
output=""
depfile=""
emits_pch=false
uses_pch=false
previous=""
for argument in "$@"; do
  case "$previous" in
    -o) output=$argument ;;
    -MF) depfile=$argument ;;
  esac
  case "$argument" in
    -emit-pch) emits_pch=true ;;
    -include-pch) uses_pch=true ;;
  esac
  previous=$argument
done
if [ "$emits_pch" = false ]; then
  if [ "$uses_pch" = true ]; then
    # ccache caches a unit that uses a precompiled header only with these sloppinesses.
    export CCACHE_PCH_EXTSUM=true
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
  fi
  exec "$ccache" "$@"
fi

"$@"
root=${CCACHE_BASEDIR:-$(pwd)}
{
  printf '%s\n' "$@" | sed "s|$root||g"
  # The headers it holds (the dependency file's list), each by its contents.
  sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile" | tr ' ' '\n' | grep -v '^$' | sort -u \
    | xargs sha256sum | sed "s|$root||g"
} | sha256sum >"$output.sum"
