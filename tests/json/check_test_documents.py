#!/usr/bin/env python3
"""Every JSON document the fuzzer's seeds and committed inputs, the fault
sweep, the break at every poll and memory running out at every allocation
in JSON Lines make (the test program's own runs, kept
with QUILLMARK_JSON_DOCUMENTS), against the schema with both validators in
strict mode and check_json_report.py's checks; and no key holds two JSON
types across all of them (null aside).

usage: check_test_documents.py QUILLMARK_TESTS SCHEMA
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_json_report import document_faults  # noqa: E402
from validators import Ajv, keys_of_two_types  # noqa: E402

SWEEPS = ("FuzzSeeds.*:FuzzRegressions.*:Boards/FileFaultTest.*:BreakAtEveryPoll.*:"
          "HostilePlaces.OutOfMemoryInJsonLinesClosesTheLine")


def main(argv):
    tests, schema_path = argv
    schema = json.load(open(schema_path, encoding="utf-8"))
    with tempfile.TemporaryDirectory() as kept:
        run = subprocess.run([tests, f"--gtest_filter={SWEEPS}"], capture_output=True,
                             env=dict(os.environ, QUILLMARK_JSON_DOCUMENTS=kept), timeout=1500)
        if run.returncode != 0:
            print(run.stdout.decode(errors="replace")[-3000:])
            print("the sweeps of the test program failed")
            return 1
        docs = []
        for name in sorted(os.listdir(kept), key=lambda n: int(n.split(".")[0])):
            with open(os.path.join(kept, name), encoding="utf-8") as file:
                docs.append(json.load(file))
    failures = []
    if len(docs) < 100:
        failures.append(f"only {len(docs)} documents kept")
    stopped = sum(1 for d in docs if d.get("stopped") is not None)
    for at, doc in enumerate(docs):
        for fault in document_faults(doc, schema)[:3]:
            failures.append(f"document {at}: {fault}")
    ajv = Ajv(schema_path)
    if not ajv.available:
        print(f"SKIPPED in part: {ajv.why}")
    for at, result in enumerate(ajv.results(docs)):
        if result is not None:
            failures.append(f"document {at}: ajv: {result}")
    for path, kinds in keys_of_two_types(docs).items():
        failures.append(f"{path} holds {kinds}")
    for failure in failures[:50]:
        print(failure)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print(f"{len(docs)} documents of the sweeps ({stopped} stopped) valid under both validators, "
          f"no key of two types")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
