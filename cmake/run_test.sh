#!/usr/bin/env bash
# Runs one test program with its own temporary HOME and XDG folders, so no test reads
# or writes the user's real configuration. With xcb the program uses the X server in
# DISPLAY; with xcb-DESKTOP (one of the desktops of scripts/lib/xvfb.sh: bare, openbox,
# composited, icewm, ...) it gets a desktop of its own, stopped when the program ends.
# usage: run_test.sh <offscreen|xcb|xcb-DESKTOP> <program> [args...]
set -u
platform=$1; shift
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumadock-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
export XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime" TMPDIR="$tmp"
# The desktop after the folders, so that its window manager reads no setting of the user.
if [ "${platform#xcb-}" != "$platform" ]; then
  desktop=${platform#xcb-}
  . "$here/../scripts/lib/xvfb.sh"
  unset LUMADOCK_XVFB_DISPLAY QT_SCALE_FACTOR LUMADOCK_WINDOW_MANAGER_PID
  start_desktop "$desktop"
  started=$?
  trap 'stop_x_servers; rm -rf "$tmp"' EXIT
  [ "$started" = 0 ] || exit 1
  echo "run_test.sh: the $desktop desktop on an X server of its own, $DISPLAY"
  platform=xcb
fi
export QT_QPA_PLATFORM="$platform"
# No test draws with OpenGL (widgets paint with the CPU, the render widget composes in
# software). Without this, every widget window on an X server would load Qt's GLX
# integration and through it the system's GL driver, whose memory, held by a driver that
# is unloaded when the X connection closes, the leak check would then report as the
# test's own, depending on the driver's version. A program a test starts as a user would
# (tests/program) is given the user's environment without it.
export QT_XCB_GL_INTEGRATION=none
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Leak reports walk each allocation's stack with the fast unwinder, which stops at the
# first frame without a frame pointer (inside a system library). The suppressions that
# name a frame deeper inside such a library (Qt's JSON parser) only match when the stack
# is walked in full, which costs most of a test's time in a program that allocates much;
# the tests that feed such input (the fuzz corpora) set LUMADOCK_FULL_STACKS=1 for it.
unwind=1
if [ "${LUMADOCK_FULL_STACKS:-0}" = 1 ]; then
  unwind=0
fi
# intercept_tls_get_addr=0: a library loaded later with thread-local data of its own (libjpeg,
# through Qt's jpeg plugin, when an avatar picture is decoded) gets its block from glibc in a
# way this runtime misreads; it then records a bogus range and the leak check crashes reading
# it ("Tracer caught signal 11"), in some runs and not others.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=$unwind:strict_string_checks=0:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$here/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
"$@"
