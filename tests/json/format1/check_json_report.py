#!/usr/bin/env python3
"""End-to-end check of the JSON report, written apart from the program's code.

For each reference board (sample, all-zero, all-0xFF, maximal) it runs the
real binary twice, once for the text report and once with --json, and checks
that the JSON is strict UTF-8 JSON in the documented layout, that it is valid
against doc/report.schema.json, and that every labelled line of the text
report has its key and its value in the JSON.

usage: check_json_report.py QUILLMARK SCHEMA SAMPLE_BOARD MAKE_MAXIMAL_BOARD
"""
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema

# Code page 437's glyphs for the control bytes; NUL is a space.
LOW_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
RECORD_SIZES = {"CONFIG.RA": 3186, "MESSAGES.RA": 200 * 128, "FILES.RA": 200 * 126,
                "PROTOCOL.RA": 15 * 550, "EVENTS.RA": 20 * 19}

failures = []


def fail(board, what):
    failures.append(f"{board}: {what}")


def cp437(data):
    out = []
    for b in data:
        if b < 0x20:
            out.append(LOW_GLYPHS[b])
        elif b == 0x7F:
            out.append("⌂")
        else:
            out.append(bytes([b]).decode("cp437"))
    return "".join(out)


def snake(words):
    return re.sub(r"[^a-z0-9]+", "_", words.lower()).strip("_")


def reject_constant(name):
    raise ValueError(f"not strict JSON: {name}")


def unique_keys(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError(f"duplicate key among {keys}")
    return dict(pairs)


def shows(value, text):
    """Whether the text report's `text` shows the JSON `value`."""
    if isinstance(value, bool):
        return text == ("Yes [ No ]" if value else "No [ Yes ]")
    if isinstance(value, int):
        return text.strip() == str(value)
    if isinstance(value, dict) and set(value) == {"unknown"}:
        return text == f"Unknown ({value['unknown']})"
    if isinstance(value, dict) and set(value) == {"colour", "blinking"}:
        blinking = text.endswith(" * Blinking * ")
        name = text[:-len(" * Blinking * ")] if blinking else text
        return name.rstrip() == value["colour"] and blinking == value["blinking"]
    if isinstance(value, str):
        if text == value:
            return True
        # A choice: the chosen word, aligned, then the other choices.
        rest = text[len(value):]
        return text.startswith(value) and value != "" and (rest.strip() == "" or rest.lstrip().startswith("["))
    return False


def run(binary, board, work, args):
    env = {"RA": board, "PATH": "/usr/bin:/bin"}
    return subprocess.run([binary] + args, cwd=work, env=env, capture_output=True, timeout=60)


def sections_of(text_lines):
    """Title -> list of body lines, for every titled section."""
    result = {}
    order = []
    for i in range(len(text_lines) - 1):
        underline = text_lines[i + 1]
        title = text_lines[i]
        if title.startswith(" ") and re.fullmatch(r" =+", underline) and len(underline) == len(title):
            if "RemoteAccess 1.0x" in title:
                continue
            order.append((snake(title), i + 3))
    for n, (key, start) in enumerate(order):
        end = order[n + 1][1] - 3 if n + 1 < len(order) else len(text_lines)
        result[key] = text_lines[start:end]
    return [k for k, _ in order], result


def check_labelled(board, where, lines, obj):
    for line in lines:
        if line.strip() == "":
            continue
        found = False
        for m in re.finditer(r": ", line):
            key = snake(line[:m.start()])
            if key in obj:
                found = True
                if not shows(obj[key], line[m.end():]):
                    fail(board, f"{where}.{key}: JSON {obj[key]!r} but the text shows {line[m.end():]!r}")
                break
        if not found:
            fail(board, f"{where}: no key for the line {line!r}")


def check_access(board, where, lines, obj, columns):
    levels = re.findall(r"([A-Za-z ]+?)\s*:\s*(\d+)", lines[0])
    if [snake(l) for l, _ in levels] != columns:
        fail(board, f"{where}: level line {lines[0]!r}")
        return
    for (label, level), column in zip(levels, columns):
        if obj[column]["level"] != int(level):
            fail(board, f"{where}.{column}.level")
    for line in lines[1:5]:
        flags = re.findall(r"([A-D]) Flag : ([X-]{8})", line)
        for (letter, value), column in zip(flags, columns):
            if obj[column]["flags"][letter.lower()] != value:
                fail(board, f"{where}.{column}.flags.{letter.lower()}")
        if len(flags) != len(columns):
            fail(board, f"{where}: flag line {line!r}")


def check_blocks(board, key, lines, items, header, access_columns, access_at):
    blocks = []
    for line in lines:
        m = re.match(header, line)
        if m:
            blocks.append((int(m.group(1)), line, []))
        elif blocks:
            blocks[-1][2].append(line)
    if len(blocks) != len(items):
        fail(board, f"{key}: {len(blocks)} blocks but {len(items)} items")
    for (number, head, body), item in zip(blocks, items):
        where = f"{key}[{number}]"
        if item["number"] != number:
            fail(board, f"{where}: number {item['number']}")
        if "in_use" in item and item["in_use"] == head.endswith("[ Unused ]"):
            fail(board, f"{where}: in_use {item['in_use']} for {head!r}")
        if access_columns and item.get("in_use"):
            at = next((i for i, l in enumerate(body) if access_at in l), None)
            if at is None:
                fail(board, f"{where}: no access lines")
                continue
            check_access(board, where, body[at:at + 5], item, access_columns)
            body = body[:at] + body[at + 5:]
        check_labelled(board, where, body, item)


def check_board(binary, schema, name, board, work):
    text_run = run(binary, board, work, [])
    json_run = run(binary, board, work, ["--json"])
    if text_run.returncode != 0 or json_run.returncode != 0:
        fail(name, f"exit codes {text_run.returncode} and {json_run.returncode}")
        return
    raw = open(os.path.join(work, "RACONFIG.JSON"), "rb").read()
    text_bytes = open(os.path.join(work, "RACONFIG.TXT"), "rb").read()
    try:
        doc = json.loads(raw.decode("utf-8"), parse_constant=reject_constant,
                         object_pairs_hook=unique_keys)
    except ValueError as error:
        fail(name, f"not strict JSON: {error}")
        return
    if not raw.endswith(b"}\n") or raw.endswith(b"\n\n"):
        fail(name, "the JSON does not end in one line feed")
    if (json.dumps(doc, indent=2, ensure_ascii=False) + "\n").encode() != raw:
        fail(name, "the JSON is not laid out with two spaces per level")
    for error in jsonschema.Draft202012Validator(schema).iter_errors(doc):
        fail(name, f"schema: {list(error.path)}: {error.message[:200]}")

    lines = [cp437(line) for line in text_bytes.split(b"\r\n")]
    head = {"RA Environment Variable": "ra", "RAOVR Environment Variable": "raovr",
            "RATEMP Environment Variable": "ratemp"}
    for line in lines[:12]:
        label, _, value = line.partition(" : ")
        if label.strip() in head and doc[head[label.strip()]] != value:
            fail(name, f"{head[label.strip()]}: {doc[head[label.strip()]]!r} for {line!r}")
        if label.strip() == "RemoteAccess Version ID" and doc["version_id"] != value:
            fail(name, f"version_id {doc['version_id']!r} for {line!r}")
    order, sections = sections_of(lines)
    if order != list(doc["sections"]):
        fail(name, f"sections {list(doc['sections'])} but the text has {order}")
        return
    s = doc["sections"]
    for key, body in sections.items():
        value = s[key]
        if key == "messages_message_areas":
            check_blocks(name, key, body, value, r" \* Message Area +(\d+) \* ",
                         ["read_security", "write_security", "sysop_security"], "Read Security:")
        elif key == "files_file_areas":
            check_blocks(name, key, body, value, r" \* File Area +(\d+) \* ",
                         ["security", "private_files_security"], " Security : ")
        elif key == "files_external_protocols":
            check_blocks(name, key, body, value, r" \* External Protocol +(\d+) \*", None, None)
        elif key == "events":
            rows = [l for l in body[2:] if l.strip()]
            if len(rows) != len(value):
                fail(name, "events: row count")
            for row, event in zip(rows, value):
                forced = "Yes [ No ]" if event["forced"] is True else (
                    "No [ Yes ]" if event["forced"] is False else f"Unknown ({event['forced']['unknown']})")
                expected = (f"  {event['number']:2d}        {event['time']}  {event['status']:<9}"
                            f"      {event['errorlevel']:3d}       {forced}     {event['days']}"
                            f"  {event['trailing_text']}")
                if row != expected:
                    fail(name, f"events[{event['number']}]: {row!r} but JSON gives {expected!r}")
        elif key == "messages_default_combined_settings":
            rows = [l for l in body if l.strip()]
            got = [{"number": int(l[1:4]), "name": l[5:]} for l in rows]
            if got != value:
                fail(name, f"{key}: {got[:3]} vs {value[:3]}")
        elif key == "other_addresses":
            got = [l.partition(" : ")[2] for l in body if l.strip()]
            if got != value:
                fail(name, f"{key}: {got} vs {value}")
        elif key == "other_alt_function_keys":
            got = [l[6:] for l in body if l.strip()]
            numbers = [int(l[1:3]) for l in body if l.strip()]
            if got != value or numbers != list(range(1, 11)):
                fail(name, f"{key}: {got} vs {value}")
        elif key == "environment_system_settings":
            blank = body.index("")
            if [l[1:] for l in body[:blank]] != value["strings"]:
                fail(name, f"{key}.strings")
            check_labelled(name, key, [l for l in body[blank:] if "Version" in l], value)
        else:
            check_labelled(name, key, body, value)
        # Every labelled section's key is there for every line and no more.
        if isinstance(value, dict) and key not in ("environment_system_settings",):
            labelled = [l for l in body if l.strip()]
            if len(labelled) != len(value):
                fail(name, f"{key}: {len(labelled)} lines but {len(value)} keys")


def without_times(progress):
    return re.sub(rb"\d?\d:\d\d:\d\d On +\d?\d \w+ \d+", b"<time>", progress)


def check_stopped_run(binary, schema, sample_board, top):
    """A board without FILES.RA: exit 6, the same progress lines as the text
    run, and a closed document with the sections finished before the stop."""
    board = os.path.join(top, "no-files-ra")
    os.makedirs(board)
    for file in os.listdir(sample_board):
        if file.upper() != "FILES.RA":
            with open(os.path.join(sample_board, file), "rb") as source:
                with open(os.path.join(board, file), "wb") as target:
                    target.write(source.read())
    work = os.path.join(top, "work-stopped")
    os.makedirs(work)
    text_run = run(binary, board, work, [])
    json_run = run(binary, board, work, ["--json"])
    if (text_run.returncode, json_run.returncode) != (6, 6):
        fail("stopped", f"exit codes {text_run.returncode} and {json_run.returncode}")
    if without_times(text_run.stdout) != without_times(json_run.stdout):
        fail("stopped", "the progress lines of the JSON run differ from the text run's")
    doc = json.load(open(os.path.join(work, "RACONFIG.JSON"), encoding="utf-8"))
    for error in jsonschema.Draft202012Validator(schema).iter_errors(doc):
        fail("stopped", f"schema: {list(error.path)}: {error.message[:200]}")
    if doc.get("stopped") != {"exit_code": 6, "runtime_error": None} or doc.get("completed", 0) is not None:
        fail("stopped", f"stopped {doc.get('stopped')}, completed {doc.get('completed', 0)}")
    expected = ["messages_message_areas", "messages_global_options", "messages_default_combined_settings"]
    if list(doc["sections"]) != expected:
        fail("stopped", f"sections {list(doc['sections'])}")


def main():
    binary, schema_path, sample_board, make_maximal = sys.argv[1:5]
    schema = json.load(open(schema_path))
    jsonschema.Draft202012Validator.check_schema(schema)
    with tempfile.TemporaryDirectory() as top:
        boards = {"sample": sample_board}
        for name, byte in (("all-zero", 0), ("all-0xFF", 0xFF)):
            path = os.path.join(top, name)
            os.makedirs(path)
            for file, size in RECORD_SIZES.items():
                with open(os.path.join(path, file), "wb") as out:
                    out.write(bytes([byte]) * size)
            boards[name] = path
        boards["maximal"] = os.path.join(top, "maximal")
        subprocess.run([make_maximal, boards["maximal"]], check=True, capture_output=True)
        for name, board in boards.items():
            work = os.path.join(top, "work-" + name)
            os.makedirs(work)
            check_board(binary, schema, name, board, work)
        check_stopped_run(binary, schema, sample_board, top)
    for failure in failures[:50]:
        print(failure)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print("the JSON reports of the four boards agree with their text reports")
    return 0


if __name__ == "__main__":
    sys.exit(main())
