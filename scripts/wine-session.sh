# Sourced after wine-env.sh: starts an X display (when none is given) and a persistent wineserver
# for the project's prefix, and stops both when the calling script exits, also on failure.
quorvel_xvfb_pid=""
stop_wine_session() {
  "$QUORVEL_WINESERVER" -k >/dev/null 2>&1 || true
  # Test programs that run without a display keep a prefix and server of their own.
  if [ -n "${QUORVEL_BUILD:-}" ] && [ -d "$QUORVEL_BUILD/wineprefix-nodisplay" ]; then
    WINEPREFIX="$QUORVEL_BUILD/wineprefix-nodisplay" "$QUORVEL_WINESERVER" -k >/dev/null 2>&1 || true
  fi
  if [ -n "$quorvel_xvfb_pid" ]; then
    kill "$quorvel_xvfb_pid" >/dev/null 2>&1 || true
    wait "$quorvel_xvfb_pid" 2>/dev/null || true
  fi
}
start_wine_session() {
  trap stop_wine_session EXIT
  if [ -z "${DISPLAY:-}" ] || [ "${QUORVEL_OWN_DISPLAY:-}" = 1 ]; then
    local n
    for n in $(seq 90 140); do
      [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || break
    done
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    quorvel_xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  fi
  mkdir -p "$WINEPREFIX"
  # A server left from the build (the shader compiler runs under Wine) may still be winding down with
  # its own streams; end it so that the persistent one below is the only server of the prefix.
  "$QUORVEL_WINESERVER" -k >/dev/null 2>&1 || true
  "$QUORVEL_WINESERVER" -w >/dev/null 2>&1 || true
  # A persistent server, warmed with every stream on /dev/null: Wine's helper processes then never
  # inherit the pipes of ctest, which would otherwise wait for them forever.
  "$QUORVEL_WINESERVER" -p </dev/null >/dev/null 2>&1
  "$QUORVEL_WINE" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
  # Our own Xvfb has no window manager: Wine's windows are then left unmanaged, or every window that
  # closes waits two seconds for a manager to withdraw it.
  if [ -n "$quorvel_xvfb_pid" ]; then
    "$QUORVEL_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  fi
}
