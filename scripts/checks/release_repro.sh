#!/usr/bin/env bash
# scripts/release twice, each from a clone of the commit checked out: the
# second in a folder with a longer path, started later, and under another
# umask; the two run side by side. The
# two builds' files must be the same bytes (cmp). Then the first build's
# files are checked: SHA256SUMS passes sha256sum -c; the zip holds exactly
# its four files, with the commit's date, and programs that import only
# system DLLs and hold no link time; tarvik.exe's manifest carries the
# version; the setup installs the zip's four files and its uninstaller, asks
# for no administrator rights and carries the programs' version; no build
# folder is named inside a program or the setup; the .deb's control
# fields, contents, owners and dates; its tarvik-dump's version; its man
# page renders without a warning; its copyright file and the zip's
# LICENSE.txt carry every licence. Last, a tree with an uncommitted change
# is refused. Prints how long each release took.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

scripts/setup
export LC_ALL=C TZ=UTC
commit=$(git rev-parse HEAD)
epoch=$(git log -1 --format=%ct "$commit")
work=$(mktemp -d /tmp/tarvik-release-check.XXXXXX)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "release_repro: $*" >&2
  failed=1
}

# release DIR [UMASK]: a clone of the commit in DIR/tarvik, released into
# DIR/dist with DIR as the temporary folder.
release() {
  local dir=$1 mask=${2:-022} start=$SECONDS
  mkdir -p "$dir"
  git init -q "$dir/tarvik"
  git -C "$dir/tarvik" fetch -q "$root" "$commit"
  git -C "$dir/tarvik" checkout -q --detach "$commit"
  (umask "$mask" && cd "$dir/tarvik" && TMPDIR=$dir scripts/release --out "$dir/dist") \
    >"$dir/release.log" 2>&1 || { cat "$dir/release.log" >&2; exit 1; }
  echo "release_repro: release in $dir/ (umask $mask): $((SECONDS - start)) s"
}

# Side by side, the second started a little later, so that the two builds'
# clocks differ.
release "$work/a" &
first=$!
sleep 2
release "$work/second-build-in-a-longer-folder/b" 077 &
second=$!
wait "$first" || exit 1
wait "$second" || exit 1
a=$work/a/dist
b=$work/second-build-in-a-longer-folder/b/dist

# Both builds give the same files, byte for byte.
[[ $(ls "$a") == $(ls "$b") ]] || fail "the builds wrote different files: $(ls "$a") / $(ls "$b")"
for file in "$a"/*; do
  name=$(basename "$file")
  if cmp "$file" "$b/$name"; then
    echo "release_repro: $name identical in both builds ($(stat -c %s "$file") bytes)"
  else
    fail "$name differs between the two builds"
  fi
done

version=$(sed -n 's/^project(Tarvik VERSION \([0-9.]*\) .*/\1/p' "$work/a/tarvik/CMakeLists.txt")
zip=$a/tarvik-$version-win32.zip
setup=$a/tarvik-$version-setup.exe
deb=$a/tarvik-dump_${version}_$(dpkg --print-architecture).deb
for file in "$zip" "$setup" "$deb" "$a/SHA256SUMS"; do
  [[ -f $file ]] || { fail "no $(basename "$file")"; exit 1; }
done

(cd "$a" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS fails"
[[ $(cut -d ' ' -f 3 "$a/SHA256SUMS" | sort | tr '\n' ' ') == "$(basename "$setup") $(basename "$zip") $(basename "$deb") " ]] ||
  fail "SHA256SUMS lists $(cut -d ' ' -f 3 "$a/SHA256SUMS" | tr '\n' ' ')"

# The zip: exactly these files, with the commit's date (UTC; a zip stores
# even seconds, and zip rounds up).
ZipFilesTable="LICENSE.txt
README.txt
tarvik-dump.exe
tarvik.exe"
[[ $(unzip -Z1 "$zip" | sort) == "$ZipFilesTable" ]] || fail "the zip holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"
unzip -tq "$zip" >/dev/null || fail "unzip -t fails on the zip"
zip_date=$(date -u -d "@$(((epoch + 1) / 2 * 2))" +%Y%m%d.%H%M%S)
while read -r date name; do
  [[ $date == "$zip_date" ]] || fail "$name in the zip is dated $date, not the commit's $zip_date"
done < <(unzip -Z -T "$zip" | awk '$1 ~ /^[-d]/ { print $7, $8 }')

files=$work/files
mkdir -p "$files/zip" "$files/deb"
unzip -q "$zip" -d "$files/zip"
dpkg-deb -x "$deb" "$files/deb"

# Static Windows programs: only system DLLs imported; no link time in the
# PE header (0, not even the commit's date).
SystemDllTable="advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll"
for exe in tarvik.exe tarvik-dump.exe; do
  header=$(i686-w64-mingw32-objdump -p "$files/zip/$exe")
  while read -r dll; do
    [[ " $SystemDllTable " == *" ${dll,,} "* ]] || fail "$exe imports $dll"
  done < <(sed -n 's/^\tDLL Name: //p' <<<"$header")
  stamp=$(sed -n 's/^Time\/Date\t*//p' <<<"$header")
  [[ $stamp == "Thu Jan  1 00:00:00 1970" ]] || fail "$exe has the link time $stamp in its header"
done

# The manifest in tarvik.exe carries the version.
grep -a -q -F "name=\"Tarvik.Viewer\" version=\"$version.0.0\"" "$files/zip/tarvik.exe" ||
  fail "tarvik.exe's manifest does not carry the version $version.0.0"

# The setup (7-Zip reads NSIS archives): the zip's four files, the same
# bytes, and the uninstaller it writes; the rest is NSIS's own plugins.
7zz x -y -o"$files/setup" "$setup" >/dev/null || fail "7zz cannot unpack the setup"
SetupFilesTable="LICENSE.txt
README.txt
tarvik-dump.exe
tarvik.exe
uninstall.exe"
setup_files=$(find "$files/setup" -maxdepth 1 -type f -printf '%f\n' | sort)
[[ $setup_files == "$SetupFilesTable" ]] || fail "the setup installs: $(tr '\n' ' ' <<<"$setup_files")"
for name in LICENSE.txt README.txt tarvik-dump.exe tarvik.exe; do
  cmp -s "$files/zip/$name" "$files/setup/$name" || fail "the setup's $name is not the zip's"
done
# A setup for one user: the manifest asks for the caller's rights only.
grep -a -q -F 'requestedExecutionLevel level="asInvoker"' "$setup" ||
  fail "the setup's manifest asks for more than the caller's rights"
# Its version resource gives the product and version tarvik.exe gives.
for exe in "$setup" "$files/zip/tarvik.exe"; do
  i686-w64-mingw32-windres -i "$exe" -O rc -o "$files/$(basename "$exe").rc" ||
    fail "windres cannot read the resources of $(basename "$exe")"
done
for key in ProductName ProductVersion CompanyName; do
  want=$(grep -F "VALUE \"$key\"" "$files/tarvik.exe.rc" || echo none)
  got=$(grep -F "VALUE \"$key\"" "$files/$(basename "$setup").rc" || echo none)
  [[ $got == "$want" && $want != none ]] || fail "the setup's $key is '$got', tarvik.exe's '$want'"
done

# No build folder in the programs or the setup (the builds ran in $work).
for program in "$files/zip/tarvik.exe" "$files/zip/tarvik-dump.exe" "$files/deb/usr/bin/tarvik-dump" \
  "$setup" "$files/setup/uninstall.exe"; do
  if grep -a -q -e "$work" -e tarvik-release. "$program"; then
    fail "$(basename "$program") names a build folder: $(grep -a -o -e "$work[^[:cntrl:]]*" -e "[^[:cntrl:]]*tarvik-release[^[:cntrl:]]*" "$program" | head -n 1)"
  fi
done

# The .deb's control fields: field, then an extended regular expression.
ControlFieldTable="Package	^tarvik-dump$
Version	^${version//./\\.}$
Architecture	^$(dpkg --print-architecture)$
Maintainer	^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$
Section	^games$
Priority	^optional$
Depends	(^|, )libc6 \(>= [0-9.]+\)(,|$)
Depends	(^|, )libstdc\+\+6 \(>= [0-9.]+\)(,|$)
Installed-Size	^[0-9]+$
Description	^print what a racing game's replay files record
Description	tarvik-dump prints, for each replay file"
while IFS=$'\t' read -r field pattern; do
  value=$(dpkg-deb -f "$deb" "$field")
  grep -E -q -e "$pattern" <<<"$value" || fail ".deb field $field is '$value', want /$pattern/"
done <<<"$ControlFieldTable"

# Its contents: path, mode; every entry root's, dated as the commit.
DebFilesTable="./usr/bin/tarvik-dump	-rwxr-xr-x
./usr/share/man/man1/tarvik-dump.1.gz	-rw-r--r--
./usr/share/doc/tarvik-dump/copyright	-rw-r--r--"
listing=$(dpkg-deb -c "$deb")
while IFS=$'\t' read -r path mode; do
  awk -v p="$path" -v m="$mode" '$6 == p && $1 == m { found = 1 } END { exit !found }' <<<"$listing" ||
    fail ".deb lacks $path with mode $mode: $(grep -F " $path" <<<"$listing" || echo none)"
done <<<"$DebFilesTable"
deb_date=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M')
awk -v d="$deb_date" '$2 != "root/root" || $4 " " $5 != d' <<<"$listing" | grep . &&
  fail "entries of the .deb not root's or not dated $deb_date (above)"

# The packaged tarvik-dump and its man page.
want="tarvik-dump $version"
got=$("$files/deb/usr/bin/tarvik-dump" --version)
[[ $got == "$want" || $got == "$want "* ]] || fail "the packaged tarvik-dump --version prints '$got'"
title=".TH TARVIK\\-DUMP 1 \"$(date -u -d "@$epoch" +%Y-%m-%d)\" \"tarvik\\-dump $version"
zcat "$files/deb/usr/share/man/man1/tarvik-dump.1.gz" | grep -q -F -e "$title" ||
  fail "the man page has no title line $title..."
warnings=$(zcat "$files/deb/usr/share/man/man1/tarvik-dump.1.gz" | groff -ww -z -man -Tutf8 2>&1)
[[ -z $warnings ]] || fail "groff warns on the man page: $warnings"
page=$(MANWIDTH=80 man -l "$files/deb/usr/share/man/man1/tarvik-dump.1.gz" 2>&1)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
  grep -q "^$section\$" <<<"$page" || fail "the rendered man page has no $section section"
done

# The licences: each notice in the files that carry it.
NoticeTable="Copyright (c) 2026 The Tarvik developers	copyright LICENSE.txt
Copyright: 2013-2022 Niels Lohmann	copyright LICENSE.txt
Permission is hereby granted, free of charge	copyright LICENSE.txt
Upstream-Name: mingw-w64	LICENSE.txt
Files: mingw-w64-libraries/winpthreads/*	LICENSE.txt
GCC RUNTIME LIBRARY EXCEPTION	LICENSE.txt"
while IFS=$'\t' read -r notice where; do
  for name in $where; do
    case $name in
      copyright) file=$files/deb/usr/share/doc/tarvik-dump/copyright ;;
      *) file=$files/zip/$name ;;
    esac
    grep -q -F -e "$notice" "$file" || fail "$name lacks \"$notice\""
  done
done <<<"$NoticeTable"
grep -q $'\r$' "$files/zip/README.txt" && ! grep -q $'[^\r]$' "$files/zip/README.txt" ||
  fail "README.txt has lines without CRLF"

# A tree with an uncommitted change is refused before anything is built.
clone=$work/a/tarvik
echo >>"$clone/README.md"
status=0
(cd "$clone" && scripts/release --out "$work/dirty") >"$work/dirty.log" 2>&1 || status=$?
if [[ $status -ne 1 ]] || ! grep -q "uncommitted changes" "$work/dirty.log" || [[ -e $work/dirty ]]; then
  fail "a dirty tree: exit $status (want 1 and no files): $(cat "$work/dirty.log")"
else
  echo "release_repro: a tree with an uncommitted change is refused: $(head -n 1 "$work/dirty.log")"
fi

[[ $failed -eq 0 ]] && echo "release_repro: the release's files pass every check"
exit "$failed"
