# Sourced by the scripts that run Windows programs: a Wine prefix and an Xvfb
# display of their own, both removed on exit.
#
#   source scripts/wine-session.sh
#   wine_session_start [--display]   # exports WINEPREFIX, WINEDEBUG, DISPLAY
#
# The prefix is made once per session in a temporary folder; set
# TARVIK_WINEPREFIX to reuse one between runs (it is then kept).

_tarvik_xvfb_pid=
_tarvik_prefix_owned=

wine_session_stop() {
  if [[ -n ${WINEPREFIX:-} ]] && command -v wineserver >/dev/null; then
    WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
    WINEPREFIX=$WINEPREFIX wineserver -w 2>/dev/null || true
  fi
  if [[ -n $_tarvik_xvfb_pid ]]; then
    kill "$_tarvik_xvfb_pid" 2>/dev/null || true
    wait "$_tarvik_xvfb_pid" 2>/dev/null || true
    _tarvik_xvfb_pid=
  fi
  if [[ -n $_tarvik_prefix_owned ]]; then
    rm -rf "$_tarvik_prefix_owned"
    _tarvik_prefix_owned=
  fi
}

# Starts Xvfb on the first free display from :90 up and exports DISPLAY.
_tarvik_start_xvfb() {
  local dpi=${TARVIK_DPI:-96} n
  for n in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
    _tarvik_xvfb_pid=$!
    local i
    for i in $(seq 50); do
      [[ -e /tmp/.X11-unix/X$n ]] && break
      kill -0 "$_tarvik_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$_tarvik_xvfb_pid" 2>/dev/null && [[ -e /tmp/.X11-unix/X$n ]]; then
      export DISPLAY=":$n"
      return 0
    fi
    _tarvik_xvfb_pid=
  done
  echo "wine-session: could not start Xvfb" >&2
  return 1
}

wine_session_start() {
  trap wine_session_stop EXIT
  trap 'exit 130' INT TERM
  export WINEDEBUG=-all LC_ALL=C.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if [[ ${1:-} == --display ]]; then
    _tarvik_start_xvfb
  else
    unset DISPLAY
  fi
  if [[ -n ${TARVIK_WINEPREFIX:-} ]]; then
    export WINEPREFIX=$TARVIK_WINEPREFIX
  else
    export WINEPREFIX
    WINEPREFIX=$(mktemp -d /tmp/tarvik-wine.XXXXXX)
    _tarvik_prefix_owned=$WINEPREFIX
  fi
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    wineboot -i >/dev/null 2>&1 || true
    # No window manager under Xvfb: unmanaged windows close without a wait.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
    # A crashing program ends at once (a backtrace on stderr) instead of
    # waiting on Wine's crash dialog until a test's time-out.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
    if [[ -n ${TARVIK_DPI:-} ]]; then
      wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$TARVIK_DPI" /f >/dev/null 2>&1 || true
    fi
    wineserver -w 2>/dev/null || true
  fi
  # Wine's own fonts (fonts-wine), among them the dialogs' "MS Sans Serif",
  # where Wine looks for them in the prefix: without them the dialog lays
  # out in a wider fallback font and cuts captions off.
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}
