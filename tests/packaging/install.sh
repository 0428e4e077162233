#!/usr/bin/env bash
# install: "cmake --install" of the build (what make install runs) with
# DESTDIR lays out exactly bin/kestrel (linked with RELRO and bindnow), the
# gzipped manual page, the docs with the LICENSE and the completion scripts
# of bash and zsh under the prefix, in the directories the shells read and
# the manual page names; the installed program says its version and the commit
# it was built from; tools/uninstall.sh takes it all away again and leaves
# the shared directories. Sources that are no checkout of their own (a
# tarball, also one unpacked inside another repository) give no commit.
#   install.sh BUILD SOURCE_DIR VERSION
set -u
# shellcheck source=tests/packaging/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build="$(realpath "${1:?usage: install.sh BUILD SOURCE_DIR VERSION}")"
source_dir="$(realpath "${2:?}")"
version="${3:?}"

prefix="$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")"
[ -n "$prefix" ] || fail "no CMAKE_INSTALL_PREFIX in $build/CMakeCache.txt"
# DESTDIR as packagers give it, relative to where make runs.
root="$tmp/root"
cd "$tmp" || fail "no $tmp"
DESTDIR=root cmake --install "$build" >"$tmp/install.log" 2>&1 || fail "cmake --install: $(cat "$tmp/install.log")"

# zsh's completion goes where zsh looks: Debian's place for packages under
# /usr, site-functions under any other prefix.
zsh_dir=share/zsh/site-functions
[ "$prefix" = /usr ] && zsh_dir=share/zsh/vendor-completions
expected="$(printf '%s\n' bin/kestrel share/doc/kestrel/README.md share/doc/kestrel/docs/demo-graph.svg \
  share/doc/kestrel/docs/demo-site.png share/doc/kestrel/LICENSE share/man/man1/kestrel.1.gz share/bash-completion/completions/kestrel \
  "$zsh_dir/_kestrel" | sed "s|^|$root$prefix/|" | sort)"
laid_out="$(find "$root" -type f -o -type l | sort)"
[ "$laid_out" = "$expected" ] || fail "installed:
$laid_out
instead of:
$expected"
[ -x "$root$prefix/bin/kestrel" ] || fail "bin/kestrel is not executable"
cmp -s "$root$prefix/share/doc/kestrel/README.md" "$source_dir/README.md" || fail "the README is not the tree's"
cmp -s "$root$prefix/share/doc/kestrel/LICENSE" "$source_dir/LICENSE" || fail "the LICENSE is not the tree's"
cmp -s "$root$prefix/share/bash-completion/completions/kestrel" "$source_dir/completions/kestrel.bash" ||
  fail "the bash completion is not the tree's"
cmp -s "$root$prefix/$zsh_dir/_kestrel" "$source_dir/completions/_kestrel" || fail "the zsh completion is not the tree's"
page="$root$prefix/share/man/man1/kestrel.1.gz"
gzip -t "$page" || fail "the manual page is not gzipped whole"
shown="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)"
for file in share/doc/kestrel/README.md share/bash-completion/completions/kestrel "$zsh_dir/_kestrel"; do
  grep -qF "$prefix/$file" <<<"$shown" || fail "the manual page does not name $file where it is installed"
done
# Relocations resolved at start and read-only then (bindnow, RELRO).
readelf -d "$root$prefix/bin/kestrel" | grep -qE 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' || fail "the program is not linked with -z now"
readelf -lW "$root$prefix/bin/kestrel" | grep -q GNU_RELRO || fail "the program has no RELRO segment"

# The version, with the commit of this checkout.
commit=""
if [ "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null)" = "$source_dir" ]; then
  commit="$(git -C "$source_dir" rev-parse --short=12 HEAD)"
  [ -z "$(git -C "$source_dir" --no-optional-locks status --porcelain --untracked-files=no)" ] || commit+="-dirty"
fi
want="kestrel $version${commit:+ (commit $commit)}"
said="$("$root$prefix/bin/kestrel" --version)" || fail "the installed kestrel --version failed"
[ "$said" = "$want" ] || fail "the installed kestrel --version said '$said', not '$want'"

DESTDIR=root "$source_dir/tools/uninstall.sh" "$build" >"$tmp/uninstall.log" || fail "uninstall failed"
left="$(find "$root" -type f -o -type l)"
[ -z "$left" ] || fail "uninstall left: $left"
[ ! -e "$root$prefix/share/doc/kestrel" ] || fail "uninstall left the documentation directory"
[ -d "$root$prefix/bin" ] || fail "uninstall removed the shared bin directory"
[ "$(grep -c '^-- Removed: ' "$tmp/uninstall.log")" = 8 ] || fail "uninstall said: $(cat "$tmp/uninstall.log")"
DESTDIR=root "$source_dir/tools/uninstall.sh" "$build" >/dev/null || fail "a second uninstall failed"

# The commit of sources that are no checkout: a plain directory, and one
# unpacked inside another repository.
commit_of() {
  cmake -DSOURCE_DIR="$1" -DOUTPUT="$tmp/BuildCommit.cpp" -P "$source_dir/cmake/BuildCommit.cmake" ||
    fail "BuildCommit.cmake failed on $1"
  sed -n 's/.*return "\(.*\)";.*/\1/p' "$tmp/BuildCommit.cpp"
}
mkdir -p "$tmp/plain" "$tmp/outer/kestrel-$version"
[ "$(commit_of "$tmp/plain")" = "" ] || fail "a plain directory got a commit"
git -C "$tmp/outer" init -q && touch "$tmp/outer/kestrel-$version/README.md" &&
  git -C "$tmp/outer" add . && git -C "$tmp/outer" -c user.name=t -c user.email=t@t.invalid commit -qm outer ||
  fail "cannot make the outer repository"
[ "$(commit_of "$tmp/outer/kestrel-$version")" = "" ] || fail "sources inside another repository got its commit"
[ "$(commit_of "$tmp/outer")" = "$(git -C "$tmp/outer" rev-parse --short=12 HEAD)" ] ||
  fail "a checkout did not get its commit"
echo "install: laid out, runs, uninstalled"
