# Sourced by the scripts that run Windows programs: a Wine prefix and an Xvfb
# display of their own, both removed on exit.
#
#   source scripts/wine-session.sh
#   wine_session_start [--display]   # exports WINEPREFIX, WINEDEBUG, DISPLAY
#
# The prefix is made once per session in a temporary folder (about 10 s);
# set TARVIK_WINEPREFIX to reuse one between runs (it is then kept), or
# TARVIK_WINE_TEMPLATE to a prefix that wine_session_template made: the
# session's prefix is then a copy of it (well under a second), its
# programs' files linked rather than copied.

_tarvik_xvfb_pid=
_tarvik_prefix_owned=

# Debian's Wine names, in the file "wineserver" of a prefix, the folder
# under /tmp where the prefix's server keeps its socket: removed with the
# prefix once its server has ended.
_tarvik_remove_server_folder() {
  local server=
  [[ -f $1/wineserver ]] && server=$(<"$1/wineserver")
  if [[ $server =~ ^wine-[A-Za-z0-9]+$ ]]; then
    rm -rf "/tmp/$server"
  fi
  rm -f "$1/wineserver"
}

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
    _tarvik_remove_server_folder "$_tarvik_prefix_owned"
    rm -rf "$_tarvik_prefix_owned"
    _tarvik_prefix_owned=
  fi
}

# Starts Xvfb on a display number it picks itself (-displayfd: free, and
# never the one another Xvfb starting at the same time takes) and exports
# DISPLAY.
_tarvik_start_xvfb() {
  local dpi=${TARVIK_DPI:-96} number i
  number=$(mktemp /tmp/tarvik-display.XXXXXX)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi "$dpi" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  _tarvik_xvfb_pid=$!
  for i in $(seq 100); do
    [[ $(wc -l <"$number") -ge 1 ]] && break
    kill -0 "$_tarvik_xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$_tarvik_xvfb_pid" 2>/dev/null && [[ $(wc -l <"$number") -ge 1 ]]; then
    export DISPLAY=":$(head -n 1 "$number")"
    rm -f "$number"
    return 0
  fi
  rm -f "$number"
  _tarvik_xvfb_pid=
  echo "wine-session: could not start Xvfb" >&2
  return 1
}

# Makes the prefix WINEPREFIX (a new folder) as every session wants it.
_tarvik_boot_prefix() {
  wineboot -i >/dev/null 2>&1 || true
  # No window manager under Xvfb: unmanaged windows close without a wait.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
  # A crashing program ends at once (a backtrace on stderr) instead of
  # waiting on Wine's crash dialog until a test's time-out.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
  if [[ -n ${TARVIK_DPI:-} ]]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$TARVIK_DPI" /f >/dev/null 2>&1 || true
  fi
  # Wine's own fonts (fonts-wine), among them the dialogs' "MS Sans Serif",
  # where Wine looks for them in the prefix: without them the dialog lays
  # out in a wider fallback font and cuts captions off.
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# Copies the template prefix $1 to WINEPREFIX. The folders of Wine's DLLs
# and programs (1.2 GB, only ever read) are hard links; the registry and
# the rest are copies. The server's folder is the copy's own.
_tarvik_copy_prefix() {
  local template=$1 entry
  (
    cd "$template" || exit 1
    find . -mindepth 1 -maxdepth 1 ! -name drive_c ! -name wineserver ! -name .tarvik-template -exec cp -a {} "$WINEPREFIX/" \;
    mkdir -p "$WINEPREFIX/drive_c/windows"
    for entry in drive_c/* drive_c/windows/*; do
      case $entry in
        drive_c/windows) ;;
        drive_c/windows/system32 | drive_c/windows/syswow64 | drive_c/windows/winsxs)
          cp -al "$entry" "$WINEPREFIX/$entry" ;;
        *) cp -a "$entry" "$WINEPREFIX/$entry" ;;
      esac
    done
  ) || return 1
  # The DPI of this session, when it is not the template's.
  if [[ -n ${TARVIK_DPI:-} ]]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$TARVIK_DPI" /f >/dev/null 2>&1 || true
  fi
}

# wine_session_template DIR: makes a prefix in DIR (emptied first) for
# sessions to copy (TARVIK_WINE_TEMPLATE), unless DIR holds one made whole
# already. No display, no server left.
wine_session_template() {
  [[ -f $1/.tarvik-template ]] && return 0
  rm -rf "$1"
  mkdir -p "$1"
  (
    export WINEDEBUG=-all LC_ALL=C.UTF-8 WINEPREFIX
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    WINEPREFIX=$(realpath "$1")
    unset DISPLAY TARVIK_DPI
    _tarvik_boot_prefix
    _tarvik_remove_server_folder "$WINEPREFIX"
  ) || return
  touch "$1/.tarvik-template"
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
    [[ -f $WINEPREFIX/system.reg ]] &&
      cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  else
    export WINEPREFIX
    WINEPREFIX=$(mktemp -d /tmp/tarvik-wine.XXXXXX)
    _tarvik_prefix_owned=$WINEPREFIX
    if [[ -n ${TARVIK_WINE_TEMPLATE:-} && -f $TARVIK_WINE_TEMPLATE/system.reg ]]; then
      _tarvik_copy_prefix "$TARVIK_WINE_TEMPLATE"
    fi
  fi
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    _tarvik_boot_prefix
  fi
}
