#!/usr/bin/env bash
# The published site in a real browser: the demo's site for callers of
# level 10, opened in headless Chromium. The start page (TOP) and the page
# its hot key M leads to (the link's address read from the page) are
# loaded; each must log nothing (no console message, no failed load), and
# their screenshots must show known cells in their colours: the blue inside
# TOP's frame, the yellow of its highlighted M, the yellow [M] of MAIN.
# Skipped (status 77) where Chromium is not installed or cannot start.
#   site.sh KESTREL PNG_PROBE
set -u
kestrel="${1:?usage: site.sh KESTREL PNG_PROBE}"
probe="${2:?}"
fail() { echo "FAIL: $*" >&2; exit 1; }

browser=""
for name in chromium chromium-browser google-chrome; do
  if command -v "$name" >/dev/null 2>&1; then browser="$(command -v "$name")"; break; fi
done
[ -n "$browser" ] || { echo "SKIP: no chromium on PATH (tools/install-deps.sh installs Debian's)"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
       --disable-sync --disable-quic --hide-scrollbars --force-device-scale-factor=1
       "--user-data-dir=$work/profile")
# Chromium will not start as root without it; users never need it.
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
browse() { timeout 60 "$browser" "${flags[@]}" "$@"; }
browse --dump-dom about:blank >/dev/null 2>"$work/start.log" ||
  { echo "SKIP: chromium cannot start here: $(tail -1 "$work/start.log")"; exit 77; }

"$kestrel" demo "$work/bbs" >/dev/null || fail "kestrel demo failed"
(cd "$work/bbs/KESTREL" && "$kestrel" site --drive "C=$work/bbs" "$work/site" --level 10) >/dev/null ||
  fail "kestrel site failed"

# What a page logged: its console messages and failed loads, as Chromium
# writes them to its log (--enable-logging=stderr --v=0).
page_problems() { grep -E 'CONSOLE|Failed to load|Uncaught|Not allowed to load|Refused' "$1"; }
# A page that does log them is seen to, or the check would prove nothing.
cat >"$work/broken.html" <<'HTML'
<!DOCTYPE html><html><head><title>x</title></head><body><img src="missing.png"><script>console.error("oops")</script></body></html>
HTML
browse --enable-logging=stderr --v=0 --dump-dom "file://$work/broken.html" >/dev/null 2>"$work/broken.log"
page_problems "$work/broken.log" >/dev/null || fail "a page with an error logged nothing the check sees: $(cat "$work/broken.log")"

# Loads a page: its DOM to NAME.dom, its screenshot to NAME.png, its log checked.
load() {
  local name="$1" url="file://$work/site/$2"
  browse --enable-logging=stderr --v=0 --dump-dom "$url" >"$work/$name.dom" 2>"$work/$name.log" ||
    fail "$2 did not load: $(tail -3 "$work/$name.log")"
  ! page_problems "$work/$name.log" || fail "$2 logged: $(page_problems "$work/$name.log")"
  grep -q '<pre class="screen">' "$work/$name.dom" || fail "$2 shows no screen"
  browse --window-size=1000,700 "--screenshot=$work/$name.png" "$url" >/dev/null 2>&1 ||
    fail "no screenshot of $2"
}
# The cell at COL ROW of a page's 25-row screen has some pixels (at least
# MIN percent of the cell) exactly COLOUR.
cell_has() {
  local name="$1" col="$2" row="$3" colour="$4" least="$5" what="$6" found area
  read -r found area _ <<<"$("$probe" "$work/$name.png" 1c1c24 25 "$col" "$row" "$colour")" ||
    fail "png_probe failed on $name.png"
  [ $((found * 100)) -ge $((area * least)) ] && [ "$found" -gt 0 ] ||
    fail "$what: cell $col,$row of $name has $found of $area pixels in #$colour"
}

load index index.html
cell_has index 3 2 0000aa 95 "the blue inside TOP's frame"
cell_has index 4 4 ffff55 3 "the yellow of TOP's highlighted M"
cell_has index 4 4 0000aa 40 "the blue behind TOP's M"

# The hot key M of TOP: a link in the screen itself, followed where it leads.
href="$(grep -oE '<a href="[^"]+" class="[^"]*key[^"]*" title="M: [^"]*">M</a>' "$work/index.dom" |
        head -1 | sed -E 's/<a href="([^"]+)".*/\1/')"
[ "$href" = "main.html" ] || fail "TOP's M leads to '$href', not main.html"
load main "$href"
grep -q '<title>MAIN - as a caller of level 10 sees it</title>' "$work/main.dom" || fail "main.html is not MAIN's page"
cell_has main 4 1 ffff55 3 "the yellow of MAIN's [M]"
cell_has main 20 1 000000 60 "the black of MAIN's screen"
echo "ok: the site's pages load cleanly and show their colours"
