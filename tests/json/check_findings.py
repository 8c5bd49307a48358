#!/usr/bin/env python3
"""The board check's JSON Lines against their schema: a run over boards with a
finding of every kind, a clean one and boards that cannot be checked, each line
valid and the kinds as expected; a table of wrong lines, each rejected; a
reader that leaves before the findings, which ends the check with 141; and a
break among many boards, which ends it with 255.

usage: check_findings.py QUILLMARK SCHEMA SAMPLE_BOARD
"""
import copy
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import jsonschema

MESSAGE_AREA = 128
EVENT = 19


def patch(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(bytes(data))


def main(argv):
    binary, schema_path, board = argv
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failures = []
    env = {"PATH": "/usr/bin:/bin"}
    with tempfile.TemporaryDirectory() as work:
        def board_at(name):
            path = os.path.join(work, name)
            shutil.copytree(board, path)
            return path

        clean = board_at("clean")
        damaged = board_at("damaged")
        messages = os.path.join(damaged, "MESSAGES.RA")
        patch(messages, 41, [9])                              # area 1: no word
        patch(messages, MESSAGE_AREA + 127, [12])             # area 2: AKA index
        patch(messages, 2 * MESSAGE_AREA, [50])               # area 3: past capacity
        patch(messages, 3 * MESSAGE_AREA + 2, [0x1B])         # area 4: a control byte
        patch(os.path.join(damaged, "CONFIG.RA"), 583, [5] + list(b"25:00"))
        patch(os.path.join(damaged, "CONFIG.RA"), 2303, [0xFF])  # areas 3, 6 and 8 unused
        patch(os.path.join(damaged, "EVENTS.RA"), 0, [1, 3] + list(b"9:7"))
        with open(os.path.join(damaged, "CONFIG.RA"), "ab") as f:
            f.write(b"\0" * 1024)
        os.truncate(os.path.join(damaged, "FILES.RA"), 1000)
        os.remove(os.path.join(damaged, "PROTOCOL.RA"))
        with open(os.path.join(damaged, "EVENTS.RA"), "ab") as f:
            f.write(b"\0" * 3)
        no_config = board_at("no-config")
        os.remove(os.path.join(no_config, "CONFIG.RA"))
        os.makedirs(os.path.join(work, "empty"))

        run = subprocess.run([binary, "--check", "--json", "-o", "found.jsonl", clean, damaged,
                              no_config, "missing"], cwd=work, capture_output=True, env=env,
                             timeout=120)
        if run.returncode != 2:
            failures.append(f"the check ended with {run.returncode}: {run.stderr!r}")
        if run.stdout:
            failures.append(f"standard output is not empty with -o: {run.stdout!r}")
        with open(os.path.join(work, "found.jsonl"), encoding="utf-8") as f:
            lines = [json.loads(line) for line in f.read().splitlines()]
        for line in lines:
            for error in validator.iter_errors(line):
                failures.append(f"{line['board_path']}: {error.message}")
        paths = [line["board_path"] for line in lines]
        if paths != [clean, damaged, no_config, "missing"]:
            failures.append(f"boards {paths}")
        else:
            kinds = sorted({finding["kind"] for finding in lines[1]["findings"]})
            expected = sorted(["no_word", "outside_table", "past_capacity", "control_byte",
                               "not_a_time", "not_in_use", "long_file", "short_file",
                               "unreadable_file"])
            if kinds != expected:
                failures.append(f"kinds {kinds}, not {expected}")
            if lines[0]["findings"] or lines[0]["stop"] is not None:
                failures.append(f"the clean board: {lines[0]}")
            if lines[2]["stop"] is None or lines[2]["stop"]["file"] != "CONFIG.RA":
                failures.append(f"the board without CONFIG.RA: {lines[2]}")
            if lines[3]["stop"] is None or lines[3]["findings"]:
                failures.append(f"the missing board: {lines[3]}")

        valid = {"board_path": "/srv/bbs", "board_index": 1, "format_version": 1,
                 "findings": [{"file": "MESSAGES.RA", "record": 12, "key": "type_of_mail",
                               "kind": "no_word", "stored": "9",
                               "message": "no word for byte 9"}],
                 "stop": None}
        for error in validator.iter_errors(valid):
            failures.append(f"the valid line: {error.message}")

        def changed(change):
            line = copy.deepcopy(valid)
            change(line)
            return line

        wrong = {
            "no findings": changed(lambda l: l.pop("findings")),
            "another format": changed(lambda l: l.update(format_version=2)),
            "a board index of 0": changed(lambda l: l.update(board_index=0)),
            "a stored number": changed(lambda l: l["findings"][0].update(stored=9)),
            "a kind of no finding": changed(lambda l: l["findings"][0].update(kind="odd")),
            "a file of no board": changed(lambda l: l["findings"][0].update(file="USERS.BBS")),
            "a record as text": changed(lambda l: l["findings"][0].update(record="area 12")),
            "a member too many": changed(lambda l: l["findings"][0].update(extra=1)),
            "a stop without reason": changed(lambda l: l.update(stop={"file": None})),
        }
        for what, line in wrong.items():
            if validator.is_valid(line):
                failures.append(f"{what}: accepted")

        # A reader that has left before the first finding: the check ends as
        # a report on standard output does, quietly with 141.
        read_end, write_end = os.pipe()
        os.close(read_end)
        left = subprocess.run([binary, "--check", damaged], cwd=work, stdout=write_end,
                              stderr=subprocess.PIPE, env=env, timeout=120)
        os.close(write_end)
        status = 128 - left.returncode if left.returncode < 0 else left.returncode
        if status != 141 or left.stderr:
            failures.append(f"a reader that left: status {left.returncode}, {left.stderr!r}")

        # Ctrl-C while many boards are checked: the boards checked so far
        # (and the one cut short, as far as it went) keep their findings, and
        # the check ends with 255.
        for i in range(400):
            many = os.path.join(work, "many", f"b{i:03}")
            os.makedirs(many)
            for name in os.listdir(damaged):
                os.link(os.path.join(damaged, name), os.path.join(many, name))
        broken = subprocess.Popen([binary, "--check", "-r", "many"], cwd=work,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        first = broken.stdout.readline()
        broken.send_signal(signal.SIGINT)
        rest, errors = broken.communicate(timeout=120)
        lines = (first + rest).splitlines()
        per_board = sum(1 for line in lines if line.startswith(b"many/b000: "))
        if (broken.returncode != 255 or not first.startswith(b"many/b000: ")
                or errors != b"quillmark: interrupted\n"):
            failures.append(f"a break: status {broken.returncode}, {first!r}, {errors!r}")
        elif len(lines) >= 400 * per_board:
            failures.append(f"a break stopped no board: {len(lines)} lines")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
