# Sourced by the test scripts: start_xvfb starts a private Xvfb for the tests labelled
# x11, exports DISPLAY and stops the server when the calling script exits. It takes the
# first free display from :90 on, or only the number in LUMADOCK_XVFB_DISPLAY when set
# (for machines where display numbers are handed out). The screen is 1920x1080 unless a
# size such as 1280x720 is given.
start_xvfb() {
  local size=${1:-1920x1080}
  xvfb_pid=""
  # Waits for the server to go, so that its display number is free again at once.
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true' EXIT
  local n
  for n in ${LUMADOCK_XVFB_DISPLAY:-$(seq 90 130)}; do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -ac +extension Composite +extension RENDER >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
      done
      if kill -0 "$xvfb_pid" 2>/dev/null; then
        export DISPLAY=":$n"
        return 0
      fi
      xvfb_pid=""
    fi
  done
  echo "start_xvfb: could not start Xvfb; x11 tests will fail" >&2
}

# start_compositor runs a compositing manager (xcompmgr) on the display start_xvfb
# exported, waits until it has registered (its own window named "xcompmgr" is a child of
# the root) and stops it when the calling script exits, before the X server.
start_compositor() {
  compositor_pid=""
  xcompmgr >/dev/null 2>&1 &
  compositor_pid=$!
  trap '[ -n "$compositor_pid" ] && kill "$compositor_pid" 2>/dev/null && wait "$compositor_pid" 2>/dev/null || true; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do
    if xwininfo -root -children 2>/dev/null | grep -q '"xcompmgr"'; then
      return 0
    fi
    kill -0 "$compositor_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "start_compositor: xcompmgr did not start on $DISPLAY" >&2
  return 1
}
