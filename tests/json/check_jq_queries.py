#!/usr/bin/env python3
"""The worked queries of doc/report-json.md, each run exactly as printed, in
a shell, with the program first on PATH and `bbs` in the current directory:

  the sample board              the output must be what the reference shows;
  without EVENTS.RA and         (--keep-going: their sections are null) the
  MESSAGES.RA                   output is the sample's for a query that reads
                                none of those sections, shorter for one that
                                does;
  with a short CONFIG.RA        (a stopped document) no output.

In every case jq must end with 0 and write nothing on standard error.

A query is a ```sh block whose one line is
`quillmark --json --keep-going -o - bbs | jq ARGS`, followed by a ```text
block with its output.

usage: check_jq_queries.py QUILLMARK SAMPLE_BOARD DOC [--update]
  --update writes the sample board's outputs into DOC, for a reviewed change.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

COMMAND = "quillmark --json --keep-going -o - bbs | jq "
QUERY = re.compile(r"```sh\n(" + re.escape(COMMAND) + r"[^\n]*)\n```\n\n```text\n(.*?)```", re.S)
QUERY_COUNT = 10
# The sections of the files the second board lacks.
GONE_SECTIONS = ("messages_message_areas", "messages_default_combined_settings", "events")


def board_copy(sample, place, leave_out=(), shorten=None):
    os.makedirs(place)
    for name in os.listdir(sample):
        if name.upper() in leave_out:
            continue
        with open(os.path.join(sample, name), "rb") as source:
            data = source.read()
        if name.upper() == shorten:
            data = data[:-1]
        with open(os.path.join(place, name), "wb") as target:
            target.write(data)


def run_query(line, work, binary):
    env = {"PATH": os.path.dirname(os.path.abspath(binary)) + ":/usr/bin:/bin"}
    return subprocess.run(["sh", "-c", line], cwd=work, env=env, capture_output=True, timeout=60)


def main(argv):
    update = "--update" in argv
    binary, sample, doc_path = [a for a in argv if a != "--update"]
    if shutil.which("jq") is None:
        print("SKIP: jq is not installed")
        return 77
    if os.path.basename(binary) != "quillmark":
        print(f"{binary}: the program is not named quillmark, as the queries call it")
        return 1
    with open(doc_path, encoding="utf-8") as doc:
        text = doc.read()
    queries = list(QUERY.finditer(text))
    failures = []
    if len(queries) != QUERY_COUNT:
        failures.append(f"{len(queries)} queries in {doc_path}, not {QUERY_COUNT}")
    if text.count("```sh\n") != len(queries):
        failures.append("a ```sh block of the reference is not a query the test runs")
    with tempfile.TemporaryDirectory() as top:
        places = {}
        for case, leave_out, shorten in (("complete", (), None),
                                         ("keep-going", ("EVENTS.RA", "MESSAGES.RA"), None),
                                         ("stopped", (), "CONFIG.RA")):
            places[case] = os.path.join(top, case)
            board_copy(sample, os.path.join(places[case], "bbs"), leave_out, shorten)
        pieces, at = [], 0
        for match in queries:
            line = match.group(1)
            outputs = {}
            for case, work in places.items():
                result = run_query(line, work, binary)
                # The program's progress lines go to standard error too.
                jq_errors = [l for l in result.stderr.decode(errors="replace").splitlines()
                             if l.startswith("jq: ")]
                if result.returncode != 0 or jq_errors:
                    failures.append(f"{line}\n  on the {case} board: exit {result.returncode}, "
                                    f"{jq_errors[:3]}")
                outputs[case] = result.stdout.decode("utf-8")
            complete = outputs["complete"]
            if not update and complete != match.group(2):
                failures.append(f"{line}:\n--- the reference shows\n{match.group(2)}"
                                f"--- jq gives\n{complete}")
            if complete == "":
                failures.append(f"{line}: prints nothing for the sample board")
            reads_gone = any(name in line for name in GONE_SECTIONS)
            kept = outputs["keep-going"]
            if not reads_gone and kept != complete:
                failures.append(f"{line}: without EVENTS.RA and MESSAGES.RA it gives\n{kept}")
            if reads_gone and len(kept) >= len(complete):
                failures.append(f"{line}: without EVENTS.RA and MESSAGES.RA it gives\n{kept}")
            if outputs["stopped"] != "":
                failures.append(f"{line}: on a stopped document it gives\n{outputs['stopped']}")
            pieces += [text[at:match.start(2)], complete]
            at = match.end(2)
    if update:
        with open(doc_path, "w", encoding="utf-8") as doc:
            doc.write("".join(pieces) + text[at:])
        print(f"wrote the outputs of {len(queries)} queries into {doc_path}")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"the {len(queries)} queries of {os.path.basename(doc_path)} give what it shows, and "
          f"nothing wrong on a --keep-going or a stopped document")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
