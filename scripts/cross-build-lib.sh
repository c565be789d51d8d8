# Sourced by the scripts/build-<name>.sh scripts: the steps they share to cross-build one of Debian's
# source packages as 64-bit Windows DLLs or programs, once per version, into a cache folder outside the
# clone. A script sets its name and package, defines cross_is_complete FOLDER, then:
#
#   cross_begin NAME PACKAGE     # cache, version, out=$cache/NAME-VERSION-x64, log; exits 0 printing
#                                # $out when it is complete; otherwise holds the build lock
#   cross_begin_binary NAME PKG  # the same for a component taken from Debian's binary package PKG as
#                                # it is: installs PKG and takes its installed version, downloads no source
#   src=$(cross_fetch_source [PKG])  # Debian's source tree of PACKAGE (or of another source package
#                                # PKG the build also needs), unpacked in a folder of the work folder
#   cross_run make ...           # a build step, its output in $log, its end shown when it fails
#   cross_check_imports FILE 'pattern'...  # FILE may import only Windows' DLLs and these names
#   cross_finish                 # moves $out.tmp into place and prints $out on the last line
#
# Everything but the final folder name goes to stderr.

cross_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# QUORVEL_DEPS_CACHE points the cache elsewhere (an empty folder tries a cold build as CI meets it).
if [ -n "${QUORVEL_DEPS_CACHE:-}" ]; then
  cross_cache=$QUORVEL_DEPS_CACHE
else
  cross_cache=/var/cache/quorvel-deps
  mkdir -p "$cross_cache" 2>/dev/null && [ -w "$cross_cache" ] || cross_cache=$HOME/.cache/quorvel-deps
fi
mkdir -p "$cross_cache"

cross_sudo=""
[ "$(id -u)" -eq 0 ] || cross_sudo="sudo"
cross_apt_lock=(-o DPkg::Lock::Timeout=600)

# Debian's source lists: deb-src twins of the machine's bookworm entries, added once. They copy the
# entries' options (Signed-By) because apt refuses differing options for the same repository.
cross_add_source_lists() {
  local list=/etc/apt/sources.list.d/quorvel-deb-src
  [ -f "$list.sources" ] || [ -f "$list.list" ] && return 0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $cross_sudo tee "$list.sources" >/dev/null
  else
    printf 'deb-src http://deb.debian.org/debian %s main\n' bookworm bookworm-updates |
      $cross_sudo tee "$list.list" >/dev/null
  fi
  $cross_sudo apt-get "${cross_apt_lock[@]}" update -q >&2
}

# The listed versions of a source package, newest first, epochs included.
cross_source_versions() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -Vru
}

# Downloads a source package into a folder and prints the version to build. A mirror can lag behind
# the package lists or lack single files: the newest version is taken that downloads whole, or whose
# Debian tarball arrived together with an upstream tarball of its release (shared by every Debian
# version of that release; apt checked every file it fetched against the signed index); failing that,
# when the script sets cross_upstream_only=1, the upstream tarball alone.
cross_download_source() {
  local package=$1 dir=$2 v u
  mkdir -p "$dir"
  for v in $(cross_source_versions "$package"); do
    u=${v#*:}
    if (cd "$dir" && apt-get source -q --download-only "$package=$v" >&2) ||
       { compgen -G "$dir/${package}_$u.debian.tar.*" >/dev/null &&
         compgen -G "$dir/${package}_${u%-*}.orig.tar.*" >/dev/null; }; then
      echo "$v"
      return 0
    fi
  done
  # An older version's download may have brought the upstream tarball a newer one lacked.
  for v in $(cross_source_versions "$package"); do
    u=${v#*:}
    if compgen -G "$dir/${package}_$u.debian.tar.*" >/dev/null &&
       compgen -G "$dir/${package}_${u%-*}.orig.tar.*" >/dev/null; then
      echo "$v"
      return 0
    fi
  done
  if [ "${cross_upstream_only:-0}" = 1 ]; then
    for v in $(cross_source_versions "$package"); do
      u=${v#*:}
      if compgen -G "$dir/${package}_${u%-*}.orig.tar.*" >/dev/null; then
        echo "$cross_name: using the upstream source of $package $v without Debian's changes" >&2
        echo "$v"
        return 0
      fi
    done
  fi
  echo "$cross_name: no version of Debian's $package source could be downloaded" >&2
  return 1
}

# Unpacks one downloaded version as dpkg-source does: the upstream tarball, the Debian tarball over
# it and the patch series applied; dpkg-source itself when the version's files are all there.
cross_unpack_source() {
  local package=$1 dir=$2 v=${3#*:} tree orig debian p opts
  if [ -f "$dir/${package}_$v.dsc" ] && (cd "$dir" && dpkg-source -q -x --no-check "${package}_$v.dsc" >&2); then
    return 0
  fi
  orig=$(compgen -G "$dir/${package}_${v%-*}.orig.tar.*" | head -1)
  debian=$(compgen -G "$dir/${package}_$v.debian.tar.*" | head -1 || true)
  [ -n "$orig" ] || { echo "$cross_name: no upstream tarball of $package $v" >&2; return 1; }
  echo "$cross_name: unpacking $(basename "$orig") ${debian:+and $(basename "$debian") }by hand" >&2
  tree=$dir/$package-${v%-*}
  rm -rf "$tree"
  mkdir -p "$tree"
  tar -xf "$orig" -C "$tree" --strip-components=1
  [ -n "$debian" ] || return 0
  tar -xf "$debian" -C "$tree"
  [ -f "$tree/debian/patches/series" ] || return 0
  sed -e 's/#.*//' -e '/^\s*$/d' "$tree/debian/patches/series" | while read -r p opts; do
    patch -d "$tree" -s ${opts:--p1} <"$tree/debian/patches/$p" >&2 || { echo "$cross_name: patch $p failed" >&2; exit 1; }
  done
}

# Installs Debian packages the build needs (binary packages, as for install-deps.sh).
cross_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "$cross_name: installing ${missing[*]}" >&2
  $cross_sudo apt-get "${cross_apt_lock[@]}" update -q >&2
  DEBIAN_FRONTEND=noninteractive $cross_sudo apt-get "${cross_apt_lock[@]}" install -y -q "${missing[@]}" >&2
}

cross_begin() {
  cross_name=$1
  cross_package=$2
  cross_add_source_lists
  local versions v
  versions=$(cross_source_versions "$cross_package")
  if [ -z "$versions" ]; then
    $cross_sudo apt-get "${cross_apt_lock[@]}" update -q >&2
    versions=$(cross_source_versions "$cross_package")
  fi
  [ -n "$versions" ] || { echo "$cross_name: Debian's $cross_package source package is not listed" >&2; exit 1; }
  # A build of any listed version serves (the epoch has no place in a folder name).
  cross_cached_version() {
    for v in $versions; do
      if cross_is_complete "$cross_cache/$cross_name-${v#*:}-x64"; then
        echo "$cross_cache/$cross_name-${v#*:}-x64"
        return 0
      fi
    done
    return 1
  }
  cross_cached_version && exit 0
  # One build at a time: a second caller waits and then finds the cache complete.
  exec 9>"$cross_cache/$cross_name.lock"
  if ! flock -n 9; then
    echo "$cross_name: waiting for another build of $cross_package (lock $cross_cache/$cross_name.lock)" >&2
    flock 9
  fi
  cross_cached_version && exit 0
  "$cross_root/scripts/install-deps.sh" >&2
  cross_start=$(date +%s)
  cross_work=$cross_cache/$cross_name-work
  rm -rf "$cross_work"
  mkdir -p "$cross_work"
  cross_package_version=$(cross_download_source "$cross_package" "$cross_work/source-$cross_package") || exit 1
  version=${cross_package_version#*:}
  out=$cross_cache/$cross_name-$version-x64
  log=$cross_cache/$cross_name-$version-build.log
  rm -rf "$out.tmp"
  mkdir -p "$out.tmp"
  : >"$log"
}

# A component that compiles nothing: its version is the installed binary package's.
cross_begin_binary() {
  cross_name=$1
  cross_package=$2
  cross_install_packages "$cross_package"
  version=$(dpkg-query -W -f='${Version}' "$cross_package" 2>/dev/null)
  version=${version#*:}
  [ -n "$version" ] || { echo "$cross_name: Debian's $cross_package package is not installed" >&2; exit 1; }
  out=$cross_cache/$cross_name-$version-x64
  cross_is_complete "$out" && { echo "$out"; exit 0; }
  exec 9>"$cross_cache/$cross_name.lock"
  flock 9
  cross_is_complete "$out" && { echo "$out"; exit 0; }
  cross_start=$(date +%s)
  cross_work=$cross_cache/$cross_name-work
  rm -rf "$cross_work" "$out.tmp"
  mkdir -p "$cross_work" "$out.tmp"
  log=$cross_cache/$cross_name-$version-build.log
  : >"$log"
}

cross_fetch_source() {
  local package=${1:-$cross_package} dir src v
  dir=$cross_work/source-$package
  v=$cross_package_version
  if [ "$package" != "$cross_package" ]; then
    v=$(cross_download_source "$package" "$dir") || exit 1
  fi
  echo "$cross_name: unpacking Debian's $package $v source (once per version)" >&2
  cross_unpack_source "$package" "$dir" "$v" || exit 1
  src=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$src" ] || { echo "$cross_name: no source tree of $package" >&2; exit 1; }
  echo "$src"
}

cross_run() {
  "$@" >>"$log" 2>&1 || { tail -40 "$log" >&2; echo "$cross_name: failed, see $log" >&2; exit 1; }
}

# Windows' own DLLs are always allowed; further allowed names are glob patterns.
cross_check_imports() {
  local file=$1 i p ok
  shift
  [ -f "$file" ] || { echo "$cross_name: $file was not built" >&2; exit 1; }
  for i in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    ok=0
    case "${i,,}" in
      kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|bcrypt.dll|ole32.dll|ws2_32.dll|shell32.dll|gdi32.dll) ok=1 ;;
    esac
    for p in "$@"; do
      # shellcheck disable=SC2053 # a glob pattern on purpose
      [[ $i == $p ]] && ok=1
    done
    [ $ok = 1 ] || { echo "$cross_name: $file imports $i" >&2; exit 1; }
  done
}

cross_finish() {
  touch "$out.tmp/.complete"
  rm -rf "$out"
  mv "$out.tmp" "$out"
  cd "$cross_cache"
  rm -rf "$cross_work"
  echo "$cross_name: $cross_package $version built in $(( $(date +%s) - cross_start )) s" >&2
  echo "$out"
}

# Writes a CMake toolchain file for 64-bit Windows (mingw-w64, posix threads) and prints its path;
# packages found under PREFIX (static libraries built earlier in the same run) come before the
# cross compiler's own folder.
cross_cmake_toolchain() {
  local prefix=$1 file=$cross_work/toolchain-x64.cmake
  cat >"$file" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH $prefix /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
  echo "$file"
}
