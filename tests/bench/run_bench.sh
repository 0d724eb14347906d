#!/bin/sh
# The benchmark a sysop can run on any machine: builds a Release tree when none is
# given, then prints
#   - kalor_bench's in-process figures (the day walk, a whole /B run, the bytes
#     the editor sends to a terminal);
#   - whole processes started in turn: kalor /B on 1000 events that need a year's
#     walk and on 1000 records of 30 February, kalor /L, remind -n on the same
#     events when it is installed, and a do-nothing C program (the floor), each
#     median with its ratio to the floor;
#   - the peak memory of /B and /L, and, for each full-screen mode run in tmux at
#     80x25 and left waiting for a key, its wake-ups a second (context switches
#     over 10 s) and its peak memory.
# Usage: tests/bench/run_bench.sh [RELEASE_BUILD_FOLDER] [RUNS]
set -eu
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build-release}
runs=${2:-200}
idle_seconds=10

if [ ! -x "$build/kalor" ] || [ ! -x "$build/tests/kalor_bench" ]; then
  cmake -B "$build" -S "$src" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j2 --target kalor qrxinfo kalor_bench >/dev/null
fi
build=$(cd "$build" && pwd)

work=$(mktemp -d /tmp/kalor-run-bench-XXXXXX)
socket=kalor-bench-$$
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The floor: a C program that does nothing, linked as C programs usually are.
printf 'int main(void) { return 0; }\n' >"$work/floor.c"
floor=/bin/true
if cc -O2 -o "$work/floor" "$work/floor.c" 2>/dev/null; then floor=$work/floor; fi
remind=$(command -v remind || true)
# The runs rewrite the bulletins hundreds of times a second; on a disk file system
# each rewrite may wait for the last one's write-back, which a nightly run never
# meets. A memory file system keeps that out of the figures.
scratch=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=/dev/shm; fi

echo "== in-process"
"$build/tests/kalor_bench" --folder "$scratch"
echo
echo "== whole processes ($(uname -sm), $(nproc) processors)"
if [ -n "$remind" ]; then
  "$build/tests/kalor_bench" --kalor "$build/kalor" --floor "$floor" --remind "$remind" --runs "$runs" \
    --folder "$scratch"
else
  echo "(remind is not installed: no comparison with it)"
  "$build/tests/kalor_bench" --kalor "$build/kalor" --floor "$floor" --runs "$runs" --folder "$scratch"
fi

# A board's folder: 1000 events, all on 25 February.
mkdir -p "$work/bbs/TXT"
printf 'BBS\\\r\nSCREENS\\\r\nTXT\\\r\nBBS\\\r\n10\r\nRA\r\n' >"$work/bbs/KALOR.CFG"
i=1
while [ $i -le 1000 ]; do
  printf '000225Event %-24s        2\r\n' $i
  i=$((i + 1))
done >"$work/bbs/KALOR.DAT"

# Peak memory as the kernel counts it for a child of a small parent (a child's
# count includes what its parent held before the exec).
cat >"$work/peak.c" <<'PEAK'
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) < 0) return 1;
  printf("%.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
PEAK
echo
if cc -O2 -o "$work/peak" "$work/peak.c" 2>/dev/null; then
  echo "== peak memory"
  printf '%-10s %s\n' "floor" "$(cd "$work/bbs" && "$work/peak" "$floor")"
  printf '%-10s %s\n' "kalor /B" "$(cd "$work/bbs" && "$work/peak" "$build/kalor" /B)"
  printf '%-10s %s\n' "kalor /L" "$(cd "$work/bbs" && "$work/peak" "$build/kalor" /L)"
fi

if ! command -v tmux >/dev/null; then
  echo "(tmux is not installed: no idle figures)"
  exit 0
fi
echo
echo "== idle full-screen modes in tmux at 80x25, ${idle_seconds} s each"
switches() {
  awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ { n += $2 } END { print n }' "/proc/$1/status"
}
for mode in "kalor /E" "kalor /C" "kalor /H" "qrxinfo"; do
  set -- $mode
  program=$build/$1
  shift
  [ -x "$program" ] || continue
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work/bbs" "exec '$program' $*"
  sleep 2
  pid=$(tmux -L "$socket" list-panes -F '#{pane_pid}')
  before=$(switches "$pid")
  sleep "$idle_seconds"
  after=$(switches "$pid")
  peak=$(awk '/^VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$pid/status")
  tmux -L "$socket" kill-server 2>/dev/null || true
  awk -v m="$mode" -v a="$after" -v b="$before" -v s="$idle_seconds" -v p="$peak" \
    'BEGIN { printf "%-10s %6.1f wake-ups a second idle   peak %s\n", m, (a - b) / s, p }'
done
