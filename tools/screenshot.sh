#!/usr/bin/env bash
# Starts the program under Xvfb, waits until its main window is up, optionally sends keys or clicks,
# and writes a PNG screenshot of the whole screen.
#
#   tools/screenshot.sh [-o shot.png] [-s 1280x800] [-k "ctrl+F9"]... [-t text]... [-c X,Y]... [-r X,Y]... [-w seconds] [files...]
#
# -k sends a key combination (xdotool syntax) to the focused window, -t types a text into it, -c clicks,
# -r right-clicks and -m moves the mouse to a screen position; -u keeps the User panel that shows after the
# splash (by default it is taken off the screen so that the main window can be seen);
# both run in the order given, after the window is up. -w waits that long before the shot (default 1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="shot.png"
size="1280x800"
wait_after=1
actions=()
keep_panel=0
while getopts "o:s:k:t:c:r:m:w:u" opt; do
  case "$opt" in
    o) out="$OPTARG" ;;
    s) size="$OPTARG" ;;
    k) actions+=("key:$OPTARG") ;;
    t) actions+=("type:$OPTARG") ;;
    c) actions+=("click:$OPTARG") ;;
    r) actions+=("rclick:$OPTARG") ;;
    m) actions+=("move:$OPTARG") ;;
    w) wait_after="$OPTARG" ;;
    u) keep_panel=1 ;;
    *) sed -n '2,9p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
bin="${MERVALIND_BUILD_DIR:-$root/build}/bin/mervalind"
[ -x "$bin" ] || { echo "build the program first (tools/build.sh)" >&2; exit 1; }
out="$(realpath -m "$out")"
files=()
for f in "$@"; do files+=("$(realpath "$f")"); done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
w="${size%x*}"; h="${size#*x}"
cat > "$work/inner.sh" <<INNER
#!/usr/bin/env bash
set -u
export MERVALIND_WINDOW_SIZE="$size" MERVALIND_READY_FILE="$work/ready" XDG_RUNTIME_DIR="$work/run"
mkdir -m 0700 -p "$work/run"
# The program takes one file on its command line; further files reach it the way a second start hands them over.
"$bin" \${1+"\$1"} > "$work/app.log" 2>&1 &
pid=\$!
for _ in \$(seq 1 100); do [ -f "$work/ready" ] && break; kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
kill -0 \$pid 2>/dev/null || { echo "the program ended early" >&2; cat "$work/app.log" >&2; exit 1; }
[ -f "$work/ready" ] || echo "the window is not fully up yet (a question may be waiting); taking the shot anyway" >&2
[ \$# -gt 0 ] && shift
for f in "\$@"; do "$bin" "\$f"; sleep 0.3; done
sleep 0.5
if [ $keep_panel = 0 ]; then
  for p in \$(xdotool search --name "^Mervalind User Panel\$"); do xdotool windowunmap "\$p"; done
fi
win=\$(xdotool search --name "^Mervalind [0-9]" | head -1)
[ -n "\$win" ] && xdotool windowmove "\$win" 0 0 && xdotool windowactivate --sync "\$win" 2>/dev/null || true
for a in ${actions[@]+"${actions[@]@Q}"}; do
  case "\$a" in
    key:*) xdotool key --clearmodifiers "\${a#key:}" ;;
    type:*) xdotool type --clearmodifiers --delay 20 "\${a#type:}" ;;
    click:*) p="\${a#click:}"; xdotool mousemove "\${p%,*}" "\${p#*,}" click 1 ;;
    rclick:*) p="\${a#rclick:}"; xdotool mousemove "\${p%,*}" "\${p#*,}" click 3 ;;
    move:*) p="\${a#move:}"; xdotool mousemove "\${p%,*}" "\${p#*,}" ;;
  esac
  sleep 0.4
done
sleep $wait_after
/usr/bin/import -window root "$out"
kill \$pid 2>/dev/null
wait \$pid 2>/dev/null
exit 0
INNER
chmod +x "$work/inner.sh"
xvfb-run -a -s "-screen 0 $((w))x$((h))x24" "$work/inner.sh" ${files[@]+"${files[@]}"}
echo "$out"
