#!/usr/bin/env python3
"""Runs a full-screen program on a pseudo-terminal of 80 x 25 and times it
from outside, the way a user sees it:

  first   from fork (just before exec) to the first byte on the terminal
  screen  from fork to the last byte of the first screen (the output then
          stays quiet for QUIET seconds)
  steps   for each key given: from the key's bytes to the last byte of the
          screen they bring, and the processor time the program used for it
  peak    the program's peak resident memory (VmHWM) at the end, and its
          resident memory before the first key
  libs    the shared libraries mapped at the first screen, and at the end
  wall    the wall-clock time each step's key was sent (to match a trace)

Keys are sent only when the program waits for one: its output has been
quiet for QUIET seconds and, when --key-wait is given, the process sleeps
in a poll of the terminal and its wake pipe (the reader throws away
keys typed while it draws). Prints one line of key=value pairs.

usage: pty_probe.py [--dir D] [--quiet S] [--key-wait] [--step NAME=KEYS]...
                    [--mark KEYS]... -- program [args]
A --mark key is sent untimed (it only brings the program where the timed
steps start). KEYS may hold \\r, \\x1b[6~ and the like.
"""
import argparse
import os
import pty
import select
import signal
import struct
import sys
import termios
import fcntl
import time

PPOLL = {271, 73}  # x86-64, arm64


def waiting_for_key(pid):
    pid = innermost(pid)
    try:
        with open(f"/proc/{pid}/syscall") as f:
            parts = f.read().split()
    except OSError:
        return True
    if len(parts) < 4 or not parts[0].isdigit():
        return False
    return int(parts[0]) in PPOLL and parts[2] == "0x2"


def innermost(pid):
    """The program itself when it runs under a tracer: the last child down."""
    while True:
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                kids = f.read().split()
        except OSError:
            return pid
        if not kids:
            return pid
        pid = int(kids[0])


def libraries(pid):
    """How many shared libraries the process has mapped."""
    try:
        with open(f"/proc/{pid}/maps") as f:
            return len({line.split()[-1] for line in f if ".so" in line.split()[-1]})
    except OSError:
        return -1


def cpu_ns(pid):
    """Nanoseconds the process has run on a processor, all its threads."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except OSError:
        return -1
    return total


def status_kib(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


class Run:
    def __init__(self, argv, cwd, env):
        self.t0 = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        self.pid, self.fd = pid, fd
        self.first = None
        self.last = None
        self.total = 0
        self.raw = []

    def pump(self, timeout):
        r, _, _ = select.select([self.fd], [], [], timeout)
        if not r:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        now = time.monotonic()
        if self.first is None:
            self.first = now
        self.last = now
        self.total += len(data)
        self.raw.append(data)
        return True

    def settle(self, quiet, key_wait, limit=20.0):
        """Reads until the output has been quiet (and the program waits)."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if self.pump(quiet):
                continue
            if not key_wait:
                return
            # Twice in a row: a poll that only looks passes in a moment.
            if waiting_for_key(self.pid):
                time.sleep(0.01)
                if waiting_for_key(self.pid) and not self.pump(0):
                    return
        raise SystemExit("pty_probe: the program never settled")

    def send(self, keys):
        os.write(self.fd, keys)

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        end = time.monotonic() + 5
        while time.monotonic() < end:
            self.pump(0.05)
            done, _ = os.waitpid(self.pid, os.WNOHANG)
            if done:
                return
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)


def keys_of(text):
    return text.encode().decode("unicode_escape").encode("latin-1")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default=".")
    ap.add_argument("--quiet", type=float, default=0.15)
    ap.add_argument("--key-wait", action="store_true")
    ap.add_argument("--mark", action="append", default=[])
    ap.add_argument("--step", action="append", default=[])
    ap.add_argument("--raw", help="keep the output: DIR/start.bin, then DIR/NAME.bin per step")
    ap.add_argument("argv", nargs="+")
    a = ap.parse_args()
    env = dict(os.environ, TERM=os.environ.get("PROBE_TERM", "xterm-256color"),
               LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("COLORTERM", None)
    run = Run(a.argv, a.dir, env)
    run.settle(a.quiet, a.key_wait)
    out = {"first_ms": (run.first - run.t0) * 1e3, "screen_ms": (run.last - run.t0) * 1e3,
           "screen_bytes": run.total}
    out["rss_kib"] = status_kib(innermost(run.pid), "VmRSS")
    out["libs"] = libraries(innermost(run.pid))
    for spec in a.mark:
        run.send(keys_of(spec))
        run.settle(a.quiet, a.key_wait)
    def keep(name):
        if a.raw:
            with open(os.path.join(a.raw, name + ".bin"), "wb") as f:
                f.write(b"".join(run.raw))
        run.raw = []

    keep("start")
    for spec in a.step:
        name, keys = spec.split("=", 1)
        before = run.total
        out[name + "_wall"] = time.time()
        run.last = None
        cpu = cpu_ns(innermost(run.pid))
        sent = time.monotonic()
        run.send(keys_of(keys))
        run.settle(a.quiet, a.key_wait)
        out[name + "_ms"] = ((run.last or sent) - sent) * 1e3
        out[name + "_cpu_us"] = (cpu_ns(innermost(run.pid)) - cpu) / 1e3
        out[name + "_bytes"] = run.total - before
        keep(name)
    out["peak_kib"] = status_kib(innermost(run.pid), "VmHWM")
    out["libs_end"] = libraries(innermost(run.pid))
    run.stop()
    print(" ".join(f"{k}={v:.3f}" if isinstance(v, float) else f"{k}={v}" for k, v in out.items()))


if __name__ == "__main__":
    main()
