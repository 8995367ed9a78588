#!/usr/bin/env bash
# The Windows setup (packaging/tarvik.nsi) under Wine, in a prefix and on an
# Xvfb display of its own, as a player would use it:
#
# 1. /S into a fresh prefix: the five files in %LOCALAPPDATA%\Programs\Tarvik,
#    every key and value the setup writes, the size in the uninstall entry;
#    the Start menu shortcut starts the installed tarvik.exe; the shell's
#    own lookup of .rpl (wine start) opens "my replays\race 1.rpl" in it.
# 2. A newer version, /S into another folder (one with a space): one
#    uninstall entry, with the newer version; the older folder is gone and
#    the keys name the new one; the folder entry's command opens the list
#    of a folder.
# 3. /S uninstall: the files and the per-user classes and uninstall keys are
#    as they were before the first install.
# 4. Another program holds .rpl: the setup lists Tarvik beside it and takes
#    nothing; the uninstaller leaves that program's association as it was.
# 5. Through the pages, as a player clicks: the setup's welcome, its licence
#    (LICENSE, word for word), its folder and its finish page, whose "Start
#    Tarvik" starts the installed tarvik.exe; the uninstaller's confirmation
#    and finish page. Each page's title is "Tarvik VERSION Setup" (or
#    Uninstall) exactly, its footer Tarvik's own, not the NSIS version; the
#    side picture of the setup and of the uninstaller is the build's.
#
# After each uninstall and the next start of Windows (wineboot -r), %TEMP%
# holds nothing that was not there before the first install: neither the
# uninstaller's copy nor its folder. The newer version is the same script
# and files made with a higher version number here. TARVIK_BUILD_ROOT
# (default build) holds the build, in installer/; with --build-only the
# check makes the build and stops there (scripts/test makes it beside the
# other builds).
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$SECONDS

build=${TARVIK_BUILD_ROOT:-build}/installer
cmake --preset windows -B "$build" -DTARVIK_RELEASE=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target tarvik-setup make-sample wait-window setup-page >/dev/null
[[ ${1:-} != --build-only ]] || exit 0
build=$(realpath "$build")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
version_text=$(sed -n 's/^#define TARVIK_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/tarvik_version.h")
setup=$build/packaging/tarvik-$version-setup.exe
files=$build/packaging/setup-files
picture=$build/packaging/setup-picture.bmp
wait_window=$build/tests/gui/wait-window.exe
setup_page=$build/tests/gui/setup-page.exe

work=$(mktemp -d /tmp/tarvik-installer.XXXXXX)
IFS=. read -r major minor <<<"$version"
newer=$major.$((10#$minor + 1))
newer_setup=$work/tarvik-$newer-setup.exe
makensis -V2 -WX -DVERSION="$newer" -DVERSION_TEXT="$newer" -DFILES="$files" -DPICTURE="$picture" \
  -DOUTFILE="$newer_setup" packaging/tarvik.nsi

# A prefix of this check's own, never one given in TARVIK_WINEPREFIX.
unset TARVIK_WINEPREFIX
source scripts/wine-session.sh
wine_session_start --display
trap 'wine_session_stop; rm -rf "$work"' EXIT

failed=0
reported=0
fail() {
  echo "installer: $*" >&2
  failed=$((failed + 1))
}
# passed TEXT: says TEXT when nothing failed since the last time.
passed() {
  ((failed > reported)) || echo "installer: $*"
  reported=$failed
}

classes='HKCU\Software\Classes'
uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# Everything under a key, as reg prints it (nothing when it is missing).
tree() {
  local out
  out=$(wine reg query "$1" /s 2>/dev/null) || return 0
  tr -d '\r' <<<"$out"
}

# The values under a key, a line each: key, name, type, data (tab-separated).
values() {
  tree "$1" | awk '
    /^HKEY_/ { key = $0; sub(/^HKEY_CURRENT_USER/, "HKCU", key); next }
    /^    / {
      line = substr($0, 5); n = index(line, "    ")
      name = substr(line, 1, n - 1); rest = substr(line, n + 4); m = index(rest, "    ")
      type = m ? substr(rest, 1, m - 1) : rest; data = m ? substr(rest, m + 4) : ""
      print key "\t" name "\t" type "\t" data
    }'
}

# The files of the prefix's drive C, but the temporary folders.
drive_c() { (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | sort); }

# Windows folders of this user.
local_app_data=$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')
app_data=$(wine cmd /c echo %APPDATA% | tr -d '\r')
temp=$(winepath -u "$(wine cmd /c echo %TEMP% | tr -d '\r')")
shortcut=$(winepath -u "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Tarvik.lnk")
default_dir="$local_app_data\\Programs\\Tarvik"
# A folder the user chose: a new one in a folder that is there already.
chosen_dir='C:\Games\Tarvik replays'
mkdir -p "$WINEPREFIX/drive_c/Games"

# A replay in a folder with a space, a file name with one too.
replays="$work/my replays"
mkdir -p "$replays"
wine "$build/tests/make-sample.exe" "$(winepath -w "$replays/race 1.rpl")"

# shown PROGRAM CAPTION: waits for the window CAPTION, checks that PROGRAM
# (a Windows path) owns it, and closes it.
shown() {
  local got status=0
  got=$(wine "$wait_window" "$2" | tr -d '\r') || status=$?
  case $status in
    0) ;;
    3) fail "the program of window \"$2\" had to be ended" ;;
    *) fail "no window \"$2\" of $1"; return 0 ;;
  esac
  [[ $got == "$2"$'\t'"$1" ]] || fail "window \"$2\": want it of $1, got: $got"
}

# installed DIR VERSION_TEXT: the files, the keys and values of an install
# in DIR, and the size the uninstall entry gives.
installed() {
  local dir=$1 text=$2 unix exe name got want bytes size
  unix=$(winepath -u "$dir")
  exe="$dir\\tarvik.exe"
  got=$(ls "$unix" 2>/dev/null | tr '\n' ' ' || true)
  [[ $got == "LICENSE.txt README.txt tarvik-dump.exe tarvik.exe uninstall.exe " ]] ||
    fail "$dir holds: $got"
  for name in LICENSE.txt README.txt tarvik-dump.exe tarvik.exe; do
    cmp -s "$files/$name" "$unix/$name" || fail "$dir\\$name is not the build's $name"
  done
  [[ -f $shortcut ]] || fail "no Start menu shortcut $shortcut"

  # Key, value name, type, data.
  local KeyTable="$classes\\Tarvik.Replay	(Default)	REG_SZ	Tarvik replay
$classes\\Tarvik.Replay\\DefaultIcon	(Default)	REG_SZ	$exe,0
$classes\\Tarvik.Replay\\shell\\open\\command	(Default)	REG_SZ	\"$exe\" \"%1\"
$classes\\.rpl\\OpenWithProgids	Tarvik.Replay	REG_NONE	
$classes\\Applications\\tarvik.exe	FriendlyAppName	REG_SZ	Tarvik
$classes\\Applications\\tarvik.exe\\DefaultIcon	(Default)	REG_SZ	$exe,0
$classes\\Applications\\tarvik.exe\\SupportedTypes	.rpl	REG_SZ	
$classes\\Applications\\tarvik.exe\\shell\\open\\command	(Default)	REG_SZ	\"$exe\" \"%1\"
$classes\\Directory\\shell\\Tarvik	(Default)	REG_SZ	Open in Tarvik
$classes\\Directory\\shell\\Tarvik	Icon	REG_SZ	$exe,0
$classes\\Directory\\shell\\Tarvik\\command	(Default)	REG_SZ	\"$exe\" \"%1\"
$uninstall\\Tarvik	DisplayName	REG_SZ	Tarvik
$uninstall\\Tarvik	DisplayVersion	REG_SZ	$text
$uninstall\\Tarvik	Publisher	REG_SZ	The Tarvik developers
$uninstall\\Tarvik	DisplayIcon	REG_SZ	$exe,0
$uninstall\\Tarvik	InstallLocation	REG_SZ	$dir
$uninstall\\Tarvik	UninstallString	REG_SZ	\"$dir\\uninstall.exe\"
$uninstall\\Tarvik	QuietUninstallString	REG_SZ	\"$dir\\uninstall.exe\" /S
$uninstall\\Tarvik	NoModify	REG_DWORD	0x1
$uninstall\\Tarvik	NoRepair	REG_DWORD	0x1"
  got=$(values "$classes"; values "$uninstall")
  while IFS= read -r want; do
    grep -q -x -F -e "$want" <<<"$got" || fail "missing value: $want"
  done <<<"$KeyTable"

  # One entry names Tarvik, and its size is the files' in KiB.
  want=$(grep -c -P '\tDisplayName\tREG_SZ\tTarvik$' <<<"$got" || true)
  [[ $want -eq 1 ]] || fail "$want uninstall entries name Tarvik"
  bytes=$(cat "$unix"/* | wc -c)
  size=$(awk -F '\t' '$2 == "EstimatedSize" && $3 == "REG_DWORD" { print $4 }' <<<"$got")
  size=$((${size:-0}))
  ((size >= bytes / 1024 - 5 && size <= bytes / 1024 + 5)) ||
    fail "EstimatedSize is ${size:-missing} KiB, the files hold $bytes bytes"
}

# What %TEMP% holds, a path a line.
temp_entries() { (cd "$temp" && find . -mindepth 1 | sort); }

# uninstalled: waits for the uninstaller, which copies itself into a folder
# of its own in %TEMP% and runs from there, so every process of the prefix
# is waited for; the copy and then its folder are deleted at the next start
# of Windows, which wineboot -r makes. Then %TEMP% holds no file, and
# nothing that was not there before the first install.
uninstalled() {
  wineserver -w
  wineboot -r >/dev/null 2>&1
  wineserver -w
  [[ -z $(find "$temp" -type f) ]] || fail "files left in %TEMP%: $(find "$temp" -type f)"
  [[ $(temp_entries) == "$temp_before" ]] ||
    fail "left in %TEMP%: $(diff <(echo "$temp_before") <(temp_entries) | sed -n 's/^> //p' | tr '\n' ' ')"
}

# uninstall_from DIR: runs DIR's uninstaller /S, then as uninstalled.
uninstall_from() {
  wine "$(winepath -u "$1")/uninstall.exe" /S || fail "the uninstaller of $1 failed"
  uninstalled
}

# page CAPTION TEXT BUTTON: waits for the page of the window captioned
# exactly CAPTION that shows TEXT, keeps its texts in $page_texts (the
# caption in brackets, then a line per control, line ends as \n) and
# presses BUTTON. Without that page the check ends there (the program
# waiting on another page ends with the prefix).
page_texts=
page() {
  local status=0
  page_texts=$(wine "$setup_page" "$1" "$2" "$3" | tr -d '\r') || status=$?
  ((status == 0)) && return 0
  fail "no page \"$2\" in a window \"$1\" with a button \"$3\" (status $status)"
  echo "installer: $failed check(s) failed" >&2
  exit 1
}

# shows LINE: the page's texts have a control whose text is exactly LINE.
shows() {
  grep -q -x -F -e "$1" <<<"$page_texts" || fail "the page lacks \"$1\"; it shows: $page_texts"
}

# branded: the page's footer is Tarvik's, and nothing names NSIS.
branded() {
  shows "Tarvik $version_text, by the Tarvik developers"
  ! grep -q -i -e nullsoft -e 'install system' <<<"$page_texts" || fail "a page names NSIS: $page_texts"
}

# The side picture NSIS carries in the setup or uninstaller EXE.
side_picture() { 7zz e -so "$1" "\$PLUGINSDIR/modern-wizard.bmp" 2>/dev/null; }

# 1. A fresh install.
files_before=$(drive_c)
temp_before=$(temp_entries)
classes_before=$(tree "$classes")
uninstall_before=$(tree "$uninstall")
wine "$setup" /S || fail "the setup /S failed"
installed "$default_dir" "$version_text"
grep -q -x -F -e "$classes\\.rpl	(Default)	REG_SZ	Tarvik.Replay" <<<"$(values "$classes")" ||
  fail "with no program holding .rpl the setup did not take it"
passed "$(basename "$setup") /S: files, keys and shortcut in place"

wine start /unix "$shortcut" >"$work/start-shortcut.log" 2>&1 &
pid=$!
shown "$default_dir\\tarvik.exe" "Tarvik"
wait "$pid" || fail "wine start of the shortcut: $(cat "$work/start-shortcut.log")"
passed "the Start menu shortcut starts the installed tarvik.exe"

# Debian's Wine 8 looks associations up under HKLM\Software\Classes only,
# not in the per-user classes that Windows merges in: for this one check
# the keys the setup wrote are copied there, and removed again after it.
for key in .rpl Tarvik.Replay; do
  if wine reg query "HKLM\\Software\\Classes\\$key" >/dev/null 2>&1; then
    fail "HKLM\\Software\\Classes\\$key is there before the copy"
  fi
  wine reg copy "$classes\\$key" "HKLM\\Software\\Classes\\$key" /s /f >/dev/null
done
# Its output goes to a file: through a pipe it would block while Tarvik runs.
wine start /unix "$replays/race 1.rpl" >"$work/start-replay.log" 2>&1 &
pid=$!
shown "$default_dir\\tarvik.exe" "Tarvik : [race 1.rpl]"
wait "$pid" || fail "wine start of the replay: $(cat "$work/start-replay.log")"
for key in .rpl Tarvik.Replay; do
  wine reg delete "HKLM\\Software\\Classes\\$key" /f >/dev/null
done
passed "wine start of \"my replays/race 1.rpl\": the installed tarvik.exe shows it"

# 2. A newer version into a folder of the user's choice. /D= takes the rest
# of the command line, spaces and all, unquoted: cmd passes it so.
wine cmd /c "$(winepath -w "$newer_setup") /S /D=$chosen_dir" || fail "the newer setup failed"
installed "$chosen_dir" "$newer"
[[ ! -e $(winepath -u "$default_dir") ]] || fail "the older version's folder is still there"
passed "$newer over $version_text, in \"$chosen_dir\": one uninstall entry, the older folder removed"

command=$(values "$classes\\Directory\\shell\\Tarvik\\command" | awk -F '\t' '$2 == "(Default)" { print $4 }')
if [[ $command =~ ^\"([^\"]+)\"\ \"%1\"$ ]]; then
  wine "${BASH_REMATCH[1]}" "$(winepath -w "$replays")" >"$work/folder.log" 2>&1 &
  pid=$!
  shown "$chosen_dir\\tarvik.exe" "my replays"
  wait "$pid" || fail "tarvik.exe on the folder: exit status $?: $(cat "$work/folder.log")"
  passed "the folder entry's command opens the folder's list"
else
  fail "the folder entry's command is $command"
fi

# 3. Uninstalled: as before the first install.
uninstall_from "$chosen_dir"
[[ $(drive_c) == "$files_before" ]] || fail "files differ from before: $(diff <(echo "$files_before") <(drive_c))"
[[ $(tree "$classes") == "$classes_before" ]] ||
  fail "classes differ from before: $(diff <(echo "$classes_before") <(tree "$classes"))"
[[ $(tree "$uninstall") == "$uninstall_before" ]] ||
  fail "uninstall entries differ from before: $(diff <(echo "$uninstall_before") <(tree "$uninstall"))"
for key in .rpl Tarvik.Replay; do
  [[ -z $(tree "HKLM\\Software\\Classes\\$key") ]] || fail "HKLM\\Software\\Classes\\$key is left"
done
passed "uninstall /S: no file and no key left"

# 4. Another program holds .rpl before Tarvik comes.
wine reg add "$classes\\.rpl" /ve /d OtherApp.rpl /f >/dev/null
wine reg add "$classes\\.rpl\\OpenWithProgids" /v OtherApp.rpl /t REG_SZ /d '' /f >/dev/null
wine reg add "$classes\\OtherApp.rpl\\shell\\open\\command" /ve /d '"C:\OtherApp\other.exe" "%1"' /f >/dev/null
classes_before=$(tree "$classes")
wine "$setup" /S || fail "the setup /S failed"
got=$(values "$classes\\.rpl")
for want in "$classes\\.rpl	(Default)	REG_SZ	OtherApp.rpl" \
  "$classes\\.rpl\\OpenWithProgids	OtherApp.rpl	REG_SZ	" \
  "$classes\\.rpl\\OpenWithProgids	Tarvik.Replay	REG_NONE	"; do
  grep -q -x -F -e "$want" <<<"$got" || fail "with another program's .rpl, missing: $want"
done
uninstall_from "$default_dir"
[[ $(drive_c) == "$files_before" ]] || fail "files differ from before: $(diff <(echo "$files_before") <(drive_c))"
[[ $(tree "$classes") == "$classes_before" ]] ||
  fail "the other program's association changed: $(diff <(echo "$classes_before") <(tree "$classes"))"
passed "another program's .rpl: kept by the setup and by the uninstaller"

# 5. Through the pages of the setup and of the uninstaller.
classes_before=$(tree "$classes")
title="Tarvik $version_text Setup"
wine "$setup" >"$work/setup-pages.log" 2>&1 &
pid=$!
page "$title" "Welcome to Tarvik $version_text Setup" "&Next >"
shows "[$title]"
grep -q -F -e "This installs Tarvik $version_text, the viewer of the replay files" <<<"$page_texts" ||
  fail "the welcome page does not say what it installs: $page_texts"
page "$title" "License Agreement" "&Next >"
shows "[$title]"
shows "$(awk '{ printf "%s\\n", $0 }' LICENSE)"
branded
page "$title" "Choose Install Location" "&Install"
shows "[$title]"
shows "$default_dir"
branded
page "$title" "Completing Tarvik $version_text Setup" "&Finish"
shows "[$title]"
shows "Start Tarvik"
shown "$default_dir\\tarvik.exe" "Tarvik"
wait "$pid" || fail "the setup through its pages: exit status $?: $(cat "$work/setup-pages.log")"
installed "$default_dir" "$version_text"
side_picture "$setup" | cmp -s - "$picture" || fail "the setup's side picture is not the build's $picture"
side_picture "$(winepath -u "$default_dir")/uninstall.exe" | cmp -s - "$picture" ||
  fail "the uninstaller's side picture is not the build's $picture"
passed "the setup's pages: welcome, licence, folder, finish (Start Tarvik), titled \"$title\", Tarvik's footer and picture"

title="Tarvik $version_text Uninstall"
wine "$(winepath -u "$default_dir")/uninstall.exe" >"$work/uninstall-pages.log" 2>&1 &
pid=$!
page "$title" "Uninstall Tarvik $version_text" "&Uninstall"
shows "[$title]"
shows "$default_dir\\"
branded
page "$title" "Completing Tarvik $version_text Uninstall" "&Finish"
shows "[$title]"
wait "$pid" || fail "the uninstaller through its pages: exit status $?: $(cat "$work/uninstall-pages.log")"
uninstalled
[[ $(drive_c) == "$files_before" ]] || fail "files differ from before: $(diff <(echo "$files_before") <(drive_c))"
[[ $(tree "$classes") == "$classes_before" ]] ||
  fail "classes differ from before: $(diff <(echo "$classes_before") <(tree "$classes"))"
passed "the uninstaller's pages, titled \"$title\": no file, key or %TEMP% folder left"

if ((failed > 0)); then
  echo "installer: $failed check(s) failed" >&2
  exit 1
fi
echo "installer: every check passed in $((SECONDS - start)) s"
