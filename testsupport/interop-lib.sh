# Sourced by the interop scripts, in which tools of this machine (run natively) read what a test program
# writes under Wine:
#   interop_begin NAME EMULATOR PROGRAM [TOOL...]  # the tools must be there; $out is a fresh folder,
#                                                  # removed on exit; $emulator and $program are set
#   interop_write VARIABLE FILTER                  # runs the test FILTER with VARIABLE naming $out
#   check NAME COMMAND...                          # one check: prints "ok" or "FAIL"; $failed becomes 1
# A script ends with `exit $failed`.

interop_begin() {
  interop_name=$1
  emulator=$2
  program=$3
  shift 3
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      { echo "$interop_name: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
  done
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  failed=0
}

# The output folder as the program under Wine names it.
interop_windows_out() { echo "Z:${out//\//\\}"; }

interop_write() {
  env "$1=$(interop_windows_out)" "$emulator" "$program" --gtest_color=no --gtest_filter="$2"
}

check() {
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failed=1; fi
}
