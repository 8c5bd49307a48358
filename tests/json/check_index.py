#!/usr/bin/env python3
"""The index a run with --output-dir writes, against its schema: a run over a
small tree with a board of every status the index names but a break's, each
line valid; a table of wrong lines, each rejected; and the doc's jq line that
lists the failed boards, run as printed.

usage: check_index.py QUILLMARK SCHEMA SAMPLE_BOARD DOC
"""
import copy
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import jsonschema

JQ_LINE = re.compile(r"^(jq -r '[^\n]*' out/quillmark-index\.jsonl)$", re.M)


def main(argv):
    binary, schema_path, board, doc_path = argv
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = []
    jq_missing = False
    with tempfile.TemporaryDirectory() as work:
        def board_at(name, drop=()):
            shutil.copytree(board, os.path.join(work, name))
            for file in drop:
                os.remove(os.path.join(work, name, file))
        board_at("tree/good")
        board_at("tree/gaps", ["EVENTS.RA", "FILES.RA"])
        board_at("tree/stopped")
        os.truncate(os.path.join(work, "tree/stopped/CONFIG.RA"), 10)
        os.makedirs(os.path.join(work, "tree/stopped/below"))
        os.makedirs(os.path.join(work, "empty"))
        run = subprocess.run([binary, "-r", "--keep-going", "--output-dir", "out", "tree",
                              "missing", "empty", "tree/good"],
                             cwd=work, capture_output=True, env={"PATH": "/usr/bin:/bin"},
                             timeout=120)
        if run.returncode != 6:
            failures.append(f"the run ended with {run.returncode}: {run.stderr!r}")
        with open(os.path.join(work, "out/quillmark-index.jsonl"), encoding="utf-8") as f:
            text = f.read()
        lines = [json.loads(line) for line in text.splitlines()]
        statuses = [line["status"] for line in lines]
        expected = ["complete_with_gaps", "complete", "stopped", "not_a_directory", "no_board",
                    "same_board"]
        if statuses != expected:
            failures.append(f"statuses {statuses}, not {expected}")
        for line in lines:
            for error in validator.iter_errors(line):
                failures.append(f"{line['board_path']}: {error.message}")
        valid = {"board_path": "/srv/bbs", "board_index": 1, "report": "srv/bbs/RACONFIG.TXT",
                 "status": "complete", "exit_code": 0, "unavailable": [], "stop": None,
                 "same_as": None}
        good = {**valid, "status": "not_reached", "report": None, "exit_code": None}
        for error in validator.iter_errors(good):
            failures.append(f"a board not reached: {error.message}")
        # Each row: what is wrong, and the change to a valid line.
        wrong = [
            ("a key missing", lambda d: d.pop("same_as")),
            ("a key added", lambda d: d.update(extra=1)),
            ("an unknown status", lambda d: d.update(status="done")),
            ("board_index 0", lambda d: d.update(board_index=0)),
            ("complete with an exit code", lambda d: d.update(exit_code=3)),
            ("complete with a stop", lambda d: d.update(stop={"file": None, "reason": "x"})),
            ("gaps with no file", lambda d: d.update(status="complete_with_gaps", exit_code=5)),
            ("an unknown unavailable file", lambda d: d.update(
                status="complete_with_gaps", exit_code=5, unavailable=["RACONFIG.TXT"])),
            ("stopped with no stop", lambda d: d.update(status="stopped", exit_code=3)),
            ("a stop with an unknown file", lambda d: d.update(
                status="stopped", exit_code=3, stop={"file": "X.RA", "reason": "x"})),
            ("a stop with no reason", lambda d: d.update(
                status="stopped", exit_code=3, stop={"file": None})),
            ("not a directory with a report", lambda d: d.update(
                status="not_a_directory", exit_code=3, stop={"file": None, "reason": "x"})),
            ("same board with no first", lambda d: d.update(status="same_board", report=None)),
            ("not reached with an exit code", lambda d: d.update(
                status="not_reached", report=None)),
        ]
        for what, change in wrong:
            document = copy.deepcopy(valid)
            change(document)
            if validator.is_valid(document):
                failures.append(f"accepted: {what}")
        # The doc's jq line, as printed, on this run's index.
        with open(doc_path, encoding="utf-8") as f:
            found = JQ_LINE.findall(f.read())
        if not found:
            failures.append(f"{doc_path} shows no jq line over out/quillmark-index.jsonl")
        elif shutil.which("jq") is None:
            # The rest is checked; the test then counts as skipped, not passed.
            print("SKIP: jq is not installed: the doc's jq line is not run")
            jq_missing = True
        else:
            listed = subprocess.run(found[0], shell=True, cwd=work, capture_output=True,
                                    text=True, timeout=60)
            want = "".join(f"{line['status']}\t{line['board_path']}\n" for line in lines
                           if line["status"] not in ("complete", "same_board"))
            if listed.returncode != 0 or listed.stdout != want:
                failures.append(f"the jq line gave {listed.stdout!r} {listed.stderr!r}, "
                                f"not {want!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 77 if jq_missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
