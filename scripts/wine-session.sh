# Sourced after wine-env.sh: starts an X display (when none is given) and a persistent wineserver
# for the project's prefix, and stops both when the calling script exits, also on failure; or joins
# the session a running run.sh keeps for the prefix.
quorvel_xvfb_pid=""
# run.sh records its session (its own process id and the display) in the prefix, so that a second
# run.sh of the same prefix joins that session instead of ending it.
quorvel_session_file() { echo "$WINEPREFIX/quorvel-run-session"; }
# Succeeds, with DISPLAY set to the session's display, when a run.sh of this prefix still runs its
# session; the caller then starts its program there and leaves the display and the wineserver alone.
join_running_wine_session() {
  local file pid display
  file=$(quorvel_session_file)
  [ -f "$file" ] || return 1
  read -r pid display <"$file" || return 1
  [ -n "$pid" ] && [ -n "$display" ] && [ "$pid" != $$ ] || return 1
  kill -0 "$pid" 2>/dev/null || return 1
  # A process id taken again by another program is no session.
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'run\.sh' || return 1
  export DISPLAY=$display
  quorvel_joined_pid=$pid
}
record_wine_session() { echo "$$ $DISPLAY" >"$(quorvel_session_file)"; }
# Wine draws the caption buttons and the system menu's marks with its own Marlett font (Debian's
# fonts-wine, with Tahoma and the symbol fonts). This Wine does not load the fonts from where that
# package puts them, so the prefix gets copies in C:\windows\Fonts, where every Wine program finds
# them; without Marlett the buttons read "0", "1", "r".
# Text is measured and drawn in Arial, Times New Roman and Courier New, which Linux does not have: the
# prefix gets the metric-compatible Liberation Sans, Serif and Mono (fonts-liberation) and DejaVu
# (fonts-dejavu) beside them, and Wine's font replacements map the three names onto Liberation.
install_wine_fonts() {
  local target="$WINEPREFIX/drive_c/windows/Fonts" font source
  [ -d "$target" ] || return 0
  for source in /usr/share/wine/fonts /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/dejavu; do
    [ -d "$source" ] || continue
    for font in "$source"/*.ttf; do
      [ -e "$font" ] && { [ -e "$target/${font##*/}" ] || cp "$font" "$target/"; }
    done
  done
  local marker="$WINEPREFIX/quorvel-font-replacements"
  if [ ! -f "$marker" ]; then
    local reg="$WINEPREFIX/drive_c/quorvel-fonts.reg"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"Arial"="Liberation Sans"' '"Times New Roman"="Liberation Serif"' '"Courier New"="Liberation Mono"' >"$reg"
    "$QUORVEL_WINE" regedit /S 'C:\quorvel-fonts.reg' </dev/null >/dev/null 2>&1 && touch "$marker"
    rm -f "$reg"
  fi
}
stop_wine_session() {
  local file
  file=$(quorvel_session_file)
  if [ -f "$file" ] && [ "$(cut -d' ' -f1 "$file")" = $$ ]; then rm -f "$file"; fi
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
  install_wine_fonts
  # Our own Xvfb has no window manager: Wine's windows are then left unmanaged, or every window that
  # closes waits two seconds for a manager to withdraw it.
  if [ -n "$quorvel_xvfb_pid" ]; then
    "$QUORVEL_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
  fi
}
