#!/usr/bin/python3
"""The real program's answers to its command line: the usage for help (exit
0), the parser's message and the usage on standard error for a bad command
line (exit 2).

Usage: command_line_e2e.py BUNDLE_DIR
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import DesktopSession  # noqa: E402

USAGE_START = "-h, --help\n-r, --root                        Project root folder\n"

CASES = [
    (["--help"], 0, USAGE_START, ""),
    (["-h", "--root", "/nowhere", "--tovik-extra-bon-items", "x.csv"], 0, USAGE_START, ""),
    (["--bogus"], 2, "", 'Could not find an option named "bogus".\n\n' + USAGE_START),
    (["--no-help"], 2, "", 'Cannot negate option "help".\n\n' + USAGE_START),
    (["--root"], 2, "", 'Missing argument for "root".\n\n' + USAGE_START),
    (["-r", "/tmp", "--tovik-extra-bon-items"], 2, "",
     'Missing argument for "tovik-extra-bon-items".\n\n' + USAGE_START),
]


def main():
    bundle = sys.argv[1]
    session = DesktopSession().start()
    failures = []
    try:
        with tempfile.TemporaryDirectory(prefix="ferrowin-cli-") as home:
            failures += run_cases(bundle, home)
    finally:
        session.stop()
    for failure in failures:
        print("FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


def run_cases(bundle, home):
    failures = []
    for arguments, code, out_start, err_start in CASES:
        answer = subprocess.run([os.path.join(bundle, "ferrowin")] + arguments,
                                capture_output=True, text=True, timeout=60,
                                env=dict(os.environ, HOME=home))
        stderr = "".join(line for line in answer.stderr.splitlines(keepends=True)
                         if "Gtk-WARNING" not in line and "Using the fallback" not in line)
        if answer.returncode != code:
            failures.append("%s: exit %d, expected %d" % (arguments, answer.returncode, code))
        if not answer.stdout.startswith(out_start) or (out_start == "" and answer.stdout):
            failures.append("%s: standard output %r" % (arguments, answer.stdout))
        if not stderr.lstrip("\n").startswith(err_start) or (err_start == "" and stderr.strip()):
            failures.append("%s: standard error %r" % (arguments, stderr))
    return failures


if __name__ == "__main__":
    sys.exit(main())
