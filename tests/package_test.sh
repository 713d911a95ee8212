#!/bin/sh
# The Debian package: builds it with cpack from the build directory (into a
# scratch directory), checks its name, control fields and file list, validates
# the menu entry, the AppStream metadata and the manual pages, then unpacks it
# into a scratch root and runs a tool from there.
#   package_test.sh CPACK BUILD_DIR FILE_LIST VERSION APP_ID
set -u
cpack=$1
build=$2
list=$3
version=$4
id=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/zelvo_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; fail "no zelvo_${version}_amd64.deb"; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zelvo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for dep in libc6 libqt6widgets6 libqt6webenginewidgets6 fonts-noto-cjk fonts-hanazono; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$dep\b" || fail "Depends lacks $dep: $depends"
done
[ "$(field Description | wc -l)" -ge 3 ] || fail "the description has no long part"
recommends=$(field Recommends)
for dep in xdg-utils qt6-wayland fcitx5-frontend-qt6; do
  echo "$recommends" | tr ',' '\n' | grep -q "^ *$dep\b" || fail "Recommends lacks $dep: $recommends"
done

# Exactly the files we install, no more, no fewer.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >"$work/files"
grep -v '^#' "$list" | sed '/^$/d' | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "file list differs (- expected, + packaged)"

dpkg -x "$deb" "$work/root"
root="$work/root/usr"

out=$(desktop-file-validate "$root/share/applications/$id.desktop" 2>&1)
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx "Icon=$id" "$root/share/applications/$id.desktop" || fail "the menu entry names another icon"
appstreamcli validate --no-net --explain "$root/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
grep -q '^[EWI]:' "$work/as.log" && { cat "$work/as.log" >&2; fail "appstreamcli has remarks"; }
grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" ||
  fail "the metadata has no release $version"

for page in "$root"/share/man/man1/*.1.gz; do
  err=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$err" ] || fail "$(basename "$page"): $err"
  zcat "$page" | grep -q "^\.TH .*\"Zelvo $version\"" || fail "$(basename "$page") is not for $version"
done

# The machine-readable copyright file: its format line, and a text for every
# licence a Files paragraph names.
copyright="$root/share/doc/zelvo/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
awk '/^Files:/ {files = 1} /^$/ {files = 0} /^License:/ {l = $2; if (files) used[l] = 1; else if (getline > 0 && /^ /) text[l] = 1}
     END {for (l in used) if (!(l in text)) {print l; bad = 1} exit bad}' "$copyright" >"$work/licences" ||
  fail "the copyright file has no text for: $(cat "$work/licences")"

# PNG width and height sit at bytes 16-23 of the file, big-endian.
for size in 48 128 256; do
  dims=$(od -An --endian=big -tu4 -j16 -N8 "$root/share/icons/hicolor/${size}x$size/apps/$id.png" | xargs)
  [ "$dims" = "$size $size" ] || fail "the ${size}px icon is $dims"
done

got=$("$root/bin/zelvo-calendar" to-lunar 2014-10-24) || fail "the unpacked zelvo-calendar failed"
[ "$got" = "2014 9 1 1" ] || fail "the unpacked zelvo-calendar says: $got"
got=$("$root/bin/zelvo-calendar" --version)
[ "$got" = "zelvo-calendar $version" ] || fail "the unpacked zelvo-calendar --version says: $got"
echo "package: ok"
