# Sourced by the scripts/build-<name>.sh scripts: the steps they share to cross-build one of Debian's
# source packages as 64-bit Windows DLLs or programs, once per version, into a cache folder outside the
# clone. A script sets its name and package, defines cross_is_complete FOLDER, then:
#
#   cross_begin NAME PACKAGE     # cache, version, out=$cache/NAME-VERSION-x64, log; exits 0 printing
#                                # $out when it is complete; otherwise holds the build lock
#   src=$(cross_fetch_source)    # Debian's source tree of PACKAGE, unpacked in a work folder
#   cross_run make ...           # a build step, its output in $log, its end shown when it fails
#   cross_check_imports FILE 'pattern'...  # FILE may import only Windows' DLLs and these names
#   cross_finish                 # moves $out.tmp into place and prints $out on the last line
#
# Everything but the final folder name goes to stderr.

cross_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

cross_cache=/var/cache/quorvel-deps
mkdir -p "$cross_cache" 2>/dev/null && [ -w "$cross_cache" ] || cross_cache=$HOME/.cache/quorvel-deps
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

# The newest listed version of a source package, epoch included.
cross_source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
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
  cross_package_version=$(cross_source_version "$cross_package")
  if [ -z "$cross_package_version" ]; then
    $cross_sudo apt-get "${cross_apt_lock[@]}" update -q >&2
    cross_package_version=$(cross_source_version "$cross_package")
  fi
  [ -n "$cross_package_version" ] || { echo "$cross_name: Debian's $cross_package source package is not listed" >&2; exit 1; }
  # The epoch has no place in a folder name.
  version=${cross_package_version#*:}
  out=$cross_cache/$cross_name-$version-x64
  log=$cross_cache/$cross_name-$version-build.log
  if cross_is_complete "$out"; then
    echo "$out"
    exit 0
  fi
  # One build at a time: a second caller waits and then finds the cache complete.
  exec 9>"$cross_cache/$cross_name.lock"
  if ! flock -n 9; then
    echo "$cross_name: waiting for another build of $cross_package $version (lock $cross_cache/$cross_name.lock)" >&2
    flock 9
  fi
  if cross_is_complete "$out"; then
    echo "$out"
    exit 0
  fi
  "$cross_root/scripts/install-deps.sh" >&2
  cross_start=$(date +%s)
  cross_work=$cross_cache/$cross_name-$version-work
  rm -rf "$cross_work" "$out.tmp"
  mkdir -p "$cross_work" "$out.tmp"
  : >"$log"
}

cross_fetch_source() {
  echo "$cross_name: fetching Debian's $cross_package $version source (once per version)" >&2
  (cd "$cross_work" && apt-get source -q "$cross_package=$cross_package_version" >&2) || cross_unpack_by_hand
  local src
  src=$(find "$cross_work" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$src" ] || { echo "$cross_name: no source tree after apt-get source" >&2; exit 1; }
  echo "$src"
}

# When a mirror lacks one file of the version (its .dsc, say), apt-get source fails although apt has
# checked every file it did fetch against the signed source index. The upstream tarball is shared by
# all versions of one upstream release, so it is fetched through any listed version that has it; the
# version's own Debian tarball is then unpacked over it and its patch series applied, as dpkg-source does.
cross_unpack_by_hand() {
  local v debian orig tree
  (cd "$cross_work" && for v in $(apt-cache showsrc --only-source "$cross_package" | sed -n 's/^Version: //p'); do
    apt-get source -q --download-only "$cross_package=$v" >&2 || true
  done)
  debian=$(ls "$cross_work/${cross_package}_${version}".debian.tar.* 2>/dev/null | head -1)
  orig=$(ls "$cross_work/${cross_package}_${version%-*}".orig.tar.* 2>/dev/null | head -1)
  [ -n "$debian" ] && [ -n "$orig" ] || { echo "$cross_name: Debian's $cross_package $version source cannot be had" >&2; exit 1; }
  echo "$cross_name: unpacking $(basename "$orig") and $(basename "$debian") by hand" >&2
  tree=$cross_work/$cross_package-${version%-*}
  mkdir -p "$tree"
  tar -xf "$orig" -C "$tree" --strip-components=1
  tar -xf "$debian" -C "$tree"
  if [ -f "$tree/debian/patches/series" ]; then
    sed -e 's/#.*//' -e '/^\s*$/d' "$tree/debian/patches/series" | while read -r p opts; do
      patch -d "$tree" -s ${opts:--p1} <"$tree/debian/patches/$p" >&2 || { echo "$cross_name: patch $p failed" >&2; exit 1; }
    done || exit 1
  fi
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
