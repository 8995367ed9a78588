# Sourced by the screenshot scripts, after wine_session_start --display.
#
#   window=$(wait_for_window TITLE)       the window named exactly TITLE
#   window=$(wait_for_window -r REGEX)    the first whose xwininfo line
#                                         matches an awk regular expression
#
# Waits (up to 10 s) until such a top-level X window is mapped (Wine makes
# it before it shows) and prints its id; fails, printing nothing, when none
# shows.
wait_for_window() {
  local program='index($0, "\"" t "\":") { print $1; exit }' pattern window
  if [[ $1 == -r ]]; then
    program='$0 ~ t { print $1; exit }'
    shift
  fi
  pattern=$1
  for _ in $(seq 100); do
    window=$(xwininfo -root -children 2>/dev/null | awk -v t="$pattern" "$program")
    if [[ -n $window ]] && xwininfo -id "$window" | grep -q 'IsViewable'; then
      echo "$window"
      return 0
    fi
    sleep 0.1
  done
  return 1
}
