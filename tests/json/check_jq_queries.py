#!/usr/bin/env python3
"""The worked queries of doc/report-json.md, run with jq on the JSON report of
the sample board: each query's output must be what the reference shows.

A query is a ```sh block whose one line is `quillmark --json -o - | jq ARGS`,
followed by a ```text block with its output.

usage: check_jq_queries.py QUILLMARK SAMPLE_BOARD DOC [--update]
  --update writes the actual outputs into DOC, for a reviewed change.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

QUERY = re.compile(r"```sh\nquillmark --json -o - \| (jq [^\n]*)\n```\n\n```text\n(.*?)```", re.S)
QUERY_COUNT = 8


def main(argv):
    update = "--update" in argv
    binary, board, doc_path = [a for a in argv if a != "--update"]
    jq = shutil.which("jq")
    if jq is None:
        print("SKIP: jq is not installed")
        return 77
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([binary, "--json", "-o", "-"], cwd=work, capture_output=True,
                             env={"RA": board, "PATH": "/usr/bin:/bin"}, timeout=60)
    if run.returncode != 0:
        print(f"the program ended with {run.returncode}: {run.stderr.decode(errors='replace')}")
        return 1
    with open(doc_path, encoding="utf-8") as doc:
        text = doc.read()
    queries = list(QUERY.finditer(text))
    failures = []
    if len(queries) != QUERY_COUNT:
        failures.append(f"{len(queries)} queries in {doc_path}, not {QUERY_COUNT}")
    pieces, at = [], 0
    for match in queries:
        words = shlex.split(match.group(1))
        result = subprocess.run([jq] + words[1:], input=run.stdout, capture_output=True,
                                timeout=60)
        got = result.stdout.decode("utf-8")
        if result.returncode != 0:
            failures.append(f"{match.group(1)}: jq ended with {result.returncode}: "
                            f"{result.stderr.decode(errors='replace')}")
        elif got != match.group(2):
            failures.append(f"{match.group(1)}:\n--- the reference shows\n{match.group(2)}"
                            f"--- jq gives\n{got}")
        pieces += [text[at:match.start(2)], got]
        at = match.end(2)
    if update:
        with open(doc_path, "w", encoding="utf-8") as doc:
            doc.write("".join(pieces) + text[at:])
        print(f"wrote the outputs of {len(queries)} queries into {doc_path}")
        return 0
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"the {len(queries)} queries of {os.path.basename(doc_path)} give what it shows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
