#!/usr/bin/env python3
"""Makes doc/report-example.json, the JSON report of the sample board as a
file holds it, from the program itself: the board named /srv/bbs, fixed
stamps, a small environment and fixed host versions, so that the example reads as a real run and
changes only when the report does.

usage: report_example.py QUILLMARK SAMPLE_BOARD EXAMPLE           write it
       report_example.py --check QUILLMARK SAMPLE_BOARD EXAMPLE   fail when it differs
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

BOARD = "/srv/bbs"
STARTED = "2026-12-20T23:01:24+01:00"
COMPLETED = "2026-12-20T23:01:25+01:00"
ENVIRONMENT = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LANG": "C.UTF-8", "TZ": "CET-1"}


def example(binary, sample):
    with tempfile.TemporaryDirectory() as work:
        board = os.path.join(work, "bbs")
        shutil.copytree(sample, board)
        run = subprocess.run([binary, "--json", "-q", "-o", "report.json", "bbs"], cwd=work,
                             env=ENVIRONMENT, capture_output=True, timeout=60)
        if run.returncode != 0:
            raise SystemExit(f"the program ended with {run.returncode}")
        with open(os.path.join(work, "report.json"), encoding="utf-8") as report:
            doc = json.load(report)
    # As if the board were /srv/bbs, run at a fixed time.
    for key in ("board", "board_path", "ra"):
        doc[key] = BOARD
    doc["started"], doc["completed"] = STARTED, COMPLETED
    # The host's versions differ from machine to machine.
    doc["sections"]["environment_system_settings"] = {
        "strings": [f"{name}={value}" for name, value in ENVIRONMENT.items()],
        "dos_version": "6.22"}
    return json.dumps(doc, indent=2, ensure_ascii=False) + "\n"


def main(argv):
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 64
    binary, sample, path = os.path.abspath(argv[0]), argv[1], argv[2]
    text = example(binary, sample)
    if check:
        with open(path, encoding="utf-8") as shipped:
            if shipped.read() != text:
                print(f"{path} is not the sample board's report: run tools/report_example.py "
                      f"QUILLMARK SAMPLE_BOARD {path}")
                return 1
        print(f"{path} is the sample board's report")
        return 0
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
