#!/usr/bin/env bash
# package: "make package" builds the Debian package: named and versioned from
# the project, its Maintainer the Kestrel authors at the address given,
# depending on every package that holds a library the program links (the
# ncurses runtime's libtinfo among them), with a description; it holds
# exactly the program (stripped, with RELRO and bindnow), the gzipped manual
# page, the docs with the licence as a machine-readable copyright file and
# a Debian changelog of this version, lintian's overrides and the completion
# scripts of bash and zsh under /usr, all root's; lintian finds no error and
# no warning in it; the program in it says its version; apt would install
# it here.
#   package.sh SOURCE_DIR WORK_DIR VERSION
set -u
# shellcheck source=tests/packaging/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source_dir="$(realpath "${1:?usage: package.sh SOURCE_DIR WORK_DIR VERSION}")"
work="$(realpath -m "${2:?}")"
version="${3:?}"

# A make of its own, not the jobserver of the make that runs the tests.
command -v lintian >/dev/null || fail "lintian is not installed (tools/install-deps.sh installs it)"
email=packager@example.org
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$source_dir" package PACKAGE_BUILD="$work" JOBS=6 PACKAGE_EMAIL="$email" \
  >"$tmp/make.log" 2>&1 || fail "make package failed: $(tail -30 "$tmp/make.log")"
deb="$work/kestrel_${version}-1_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb: $(tail -5 "$tmp/make.log")"
grep -qF "$deb" "$tmp/make.log" || fail "make package does not say where the package is"

dpkg-deb --info "$deb" >"$tmp/info" || fail "dpkg-deb --info refused the package"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kestrel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(field Maintainer)" = "Kestrel authors <$email>" ] || fail "Maintainer: $(field Maintainer)"
grep -q '^ Description: full-screen editor of QuickBBS menu files$' "$tmp/info" || fail "no short description"
[ "$(field Description | wc -l)" -ge 4 ] || fail "no long description"
depends="$(field Depends)"

contents="$(dpkg-deb --contents "$deb")" || fail "dpkg-deb --contents failed"
files="$(awk '$1 !~ /^d/ { print $6 }' <<<"$contents" | sort)"
expected="./usr/bin/kestrel
./usr/share/bash-completion/completions/kestrel
./usr/share/doc/kestrel/README.md
./usr/share/doc/kestrel/changelog.Debian.gz
./usr/share/doc/kestrel/copyright
./usr/share/doc/kestrel/docs/demo-graph.svg
./usr/share/doc/kestrel/docs/demo-site.png
./usr/share/lintian/overrides/kestrel
./usr/share/man/man1/kestrel.1.gz
./usr/share/zsh/vendor-completions/_kestrel"
[ "$files" = "$expected" ] || fail "the package holds:
$files
instead of:
$expected"
awk '$2 != "root/root" { bad = 1 } END { exit bad }' <<<"$contents" || fail "files not root's: $contents"
grep -qE '^-rwxr-xr-x .* \./usr/bin/kestrel$' <<<"$contents" || fail "the program is not 0755"

dpkg-deb -x "$deb" "$tmp/root" || fail "dpkg-deb -x failed"
program="$tmp/root/usr/bin/kestrel"
file "$program" | grep -q ', stripped' || fail "the program is not stripped: $(file "$program")"
readelf -d "$program" | grep -qE 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' || fail "the program is not linked with -z now"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
said="$("$program" --version)" || fail "the packaged kestrel --version failed"
[[ "$said" =~ ^kestrel\ $version(\ \(commit\ [0-9a-f]{12}(-dirty)?\))?$ ]] || fail "--version said: $said"
page="$tmp/root/usr/share/man/man1/kestrel.1.gz"
zcat "$page" >"$tmp/kestrel.1" || fail "the manual page is not gzipped"
lint="$(mandoc -T lint "$tmp/kestrel.1" 2>&1)" && [ -z "$lint" ] || fail "the packaged page: $lint"
grep -qF '/usr/share/doc/kestrel/README.md' "$tmp/kestrel.1" || fail "the packaged page names the README elsewhere"

# The licence in Debian's machine-readable form: one paragraph for all
# files, holding LICENSE's notice and its text.
doc="$tmp/root/usr/share/doc/kestrel"
copyright="$doc/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not machine-readable: $(head -n 1 "$copyright")"
holders="$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")"
[ -n "$holders" ] || fail "LICENSE has no copyright notice"
for line in "Upstream-Name: kestrel" "Files: *" "Copyright: $holders" "License: Expat"; do
  grep -qxF -- "$line" "$copyright" || fail "the copyright file has no line '$line': $(cat "$copyright")"
done
diff <(sed '1,/^License: /d; s/^ //; s/^\.$//' "$copyright") <(sed '1,/^Copyright (c) /d' "$source_dir/LICENSE" | sed 1d) \
  >"$tmp/licence.diff" || fail "the copyright file's licence is not LICENSE's: $(cat "$tmp/licence.diff")"
# The changelog: gzipped as Debian does (-9, no name or time), its newest entry this version.
changelog="$doc/changelog.Debian.gz"
zcat "$changelog" | gzip -9 -n | cmp -s - "$changelog" || fail "the changelog is not gzipped with -9 -n"
zcat "$changelog" >"$tmp/changelog"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$version-1" ] ||
  fail "the changelog's newest entry is not $version-1: $(zcat "$changelog" | head -n 1)"
cmp -s "$tmp/root/usr/share/bash-completion/completions/kestrel" "$source_dir/completions/kestrel.bash" ||
  fail "the bash completion is not the tree's"
cmp -s "$tmp/root/usr/share/zsh/vendor-completions/_kestrel" "$source_dir/completions/_kestrel" ||
  fail "the zsh completion is not the tree's"

# lintian: no error, no warning (what it only notes, "I:", may stay).
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || fail "lintian: $(cat "$tmp/lintian.log")"
! grep -qE '^[EW]: ' "$tmp/lintian.log" || fail "lintian: $(cat "$tmp/lintian.log")"

# Every library the program links comes from a package it depends on.
[ "${depends#*libtinfo6}" != "$depends" ] || fail "no dependency on the ncurses runtime (libtinfo6): $depends"
# The picture library, loaded when a picture is drawn, which dpkg-shlibdeps cannot see.
[ "${depends#*libansilove1}" != "$depends" ] || fail "no dependency on libansilove1: $depends"
needed="$(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')"
[ -n "$needed" ] || fail "objdump finds no libraries in the program"
for library in $needed; do
  # "NAME => PATH", or the dynamic loader by its path alone.
  path="$(ldd "$program" | awk -v l="$library" '$1 == l { print $3 } $1 ~ ("/" l "$") { print $1 }')"
  [ -n "$path" ] || fail "ldd does not find $library"
  owner="$(dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "$path" 2>/dev/null)"
  owner="${owner%%:*}"
  [ -n "$owner" ] || fail "no package holds $path"
  tr ',|' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$owner" ||
    fail "$library comes from $owner, which Depends lacks: $depends"
done

# apt resolves what it needs from what is installed here (a simulation:
# nothing is installed, nothing fetched).
if command -v apt-get >/dev/null; then
  apt-get install --simulate --no-install-recommends "$deb" >"$tmp/apt.log" 2>&1 &&
    grep -qE '^Inst kestrel |kestrel is already the newest version' "$tmp/apt.log" ||
    fail "apt-get would not install it: $(cat "$tmp/apt.log")"
fi
echo "package: $deb"
