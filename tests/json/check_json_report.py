#!/usr/bin/env python3
"""End-to-end check of the JSON report (format 3), written apart from the
program's code.

For each reference board (sample, all-zero, all-0xFF, maximal) and a few
boards of random bytes it runs the
real binary twice, once for the text report and once with --json, and checks
that the JSON is strict UTF-8 JSON in the documented layout, valid against
doc/report.schema.json, that it holds what a schema cannot check (sections in
report order, a stopped document's sections a prefix of that order, every
list numbered as the text numbers it, flags and days in column order, real
calendar dates), and that every labelled line of the text report has its
value in the JSON under the key whose schema title is the line's label. Then
it stops runs (a missing FILES.RA, a missing CONFIG.RA, a short EVENTS.RA,
RA not set) and checks the documents they leave, runs with --keep-going
past a missing EVENTS.RA and MESSAGES.RA, and three boards as JSON Lines.
Every document is validated by both validators in strict mode (python
jsonschema and ajv), and no key holds two JSON types across all of them
(null aside).

usage: check_json_report.py QUILLMARK SCHEMA SAMPLE_BOARD MAKE_MAXIMAL_BOARD
"""
import datetime
import json
import os
import re
import subprocess
import sys
import tempfile

import random

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from validators import Ajv, keys_of_two_types, python_faults, python_validator  # noqa: E402

# Code page 437's glyphs for the control bytes; NUL is a space.
LOW_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
RECORD_SIZES = {"CONFIG.RA": 3186, "MESSAGES.RA": 200 * 128, "FILES.RA": 200 * 126,
                "PROTOCOL.RA": 15 * 550, "EVENTS.RA": 20 * 19}
FLAG_ORDER = [f"{s}{p}" for s in "ABCD" for p in range(1, 9)]
DAY_ORDER = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
# Where each list's numbers begin.
FIRST_NUMBER = {"messages_message_areas": 1, "files_file_areas": 1, "files_external_protocols": 1,
                "events": 1, "other_addresses": 0, "other_alt_function_keys": 1}
RGB = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
       "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"]
# A long environment string: the text report cuts it to 255 characters,
# the JSON report has it whole.
LONG_VARIABLE = "QUILLMARK_LONG=" + "x" * 300

failures = []
# Every document written, for ajv and the check of types.
documents = []
VALIDATORS = {}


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


def section_order(schema):
    return list(schema["properties"]["sections"]["properties"])


def member_properties(section_schema):
    """The properties of a section's object, or of its list's items."""
    schema = section_schema
    if "anyOf" in schema:  # the section, or null when unavailable
        schema = schema["anyOf"][0]
    if schema.get("type") == "array":
        schema = DEFS[schema["items"]["$ref"].rsplit("/", 1)[1]]
        if "oneOf" in schema:  # an area in use, or not
            schema = schema["oneOf"][0]
    return schema["properties"]


DEFS = {}


def stamp_faults(value):
    if value is None:
        return []
    try:
        datetime.datetime.fromisoformat(value.replace("Z", "+00:00"))
    except ValueError:
        return [f"{value!r} is no date and time"]
    return []


def time_of_day(text):
    """(hour, minute) of H:MM or HH:MM, hour 0-23, minute 0-59, else None."""
    m = re.fullmatch(r"([0-9]{1,2}):([0-9]{2})", text)
    if not m or int(m.group(1)) > 23 or int(m.group(2)) > 59:
        return None
    return int(m.group(1)), int(m.group(2))


def document_faults(doc, schema):
    """What is wrong with a document: against the schema, then what a schema
    cannot say. Used by the mutation test too."""
    key = id(schema)
    if key not in VALIDATORS:
        VALIDATORS[key] = python_validator(schema)
        DEFS.update(schema["$defs"])
    faults = python_faults(VALIDATORS[key], doc)
    if not isinstance(doc, dict) or not isinstance(doc.get("sections"), dict):
        return faults or ["not a document"]
    order = section_order(schema)
    names = list(doc["sections"])
    if names != [n for n in order if n in names]:
        faults.append(f"sections out of report order: {names}")
    elif names != order[:len(names)]:
        faults.append(f"the sections are not a prefix of the report order: {names}")
    for key in ("started", "completed"):
        if isinstance(doc.get(key), str):
            faults += [f"{key}: {f}" for f in stamp_faults(doc[key])]
    for name, first in FIRST_NUMBER.items():
        items = doc["sections"].get(name)
        if not isinstance(items, list):
            continue
        numbers = [item.get("number") for item in items if isinstance(item, dict)]
        if numbers != list(range(first, first + len(items))):
            faults.append(f"{name}: numbered {numbers[:10]}..., not from {first} one by one")
    members = doc["sections"].get("messages_default_combined_settings")
    if isinstance(members, list):
        areas = [m.get("area") for m in members if isinstance(m, dict)]
        if areas != sorted(set(areas), key=lambda n: (not isinstance(n, int), n or 0)):
            faults.append(f"default combined areas not rising and unique: {areas[:10]}")
    faults += value_order_faults(doc["sections"])
    faults += aka_faults(doc["sections"])
    return faults


def aka_faults(sections):
    """A message area's AKA address is the address table's entry at its
    aka_index; past the table it is null, the index in "unknown"."""
    areas, table = sections.get("messages_message_areas"), sections.get("other_addresses")
    if not isinstance(areas, list) or not isinstance(table, list):
        return []
    faults = []
    addresses = [entry.get("address") for entry in table if isinstance(entry, dict)]
    for area in areas:
        if not isinstance(area, dict) or not area.get("in_use") or "aka_index" not in area:
            continue
        index = area["aka_index"]
        if isinstance(index, int) and index < len(addresses):
            if area.get("aka_address") != addresses[index]:
                faults.append(f"message area {area.get('number')}: aka_index {index} but "
                              f"aka_address {area.get('aka_address')}")
        elif area.get("aka_address") is not None or \
                area.get("unknown", {}).get("aka_address") != index:
            faults.append(f"message area {area.get('number')}: aka_index {index} past the "
                          f"table but aka_address {area.get('aka_address')}")
    return faults


def value_order_faults(value, where="sections"):
    """Flags and days in the text report's column order; an address's text
    agrees with its parts; a colour's code with its name."""
    faults = []
    if isinstance(value, dict):
        if set(value) == {"level", "flags"} and isinstance(value["flags"], list):
            if value["flags"] != [f for f in FLAG_ORDER if f in value["flags"]]:
                faults.append(f"{where}.flags not in column order: {value['flags']}")
        if set(value) == {"zone", "net", "node", "point", "text"}:
            text = "{zone}:{net}/{node}.{point}".format(**value)
            if value["text"] != text:
                faults.append(f"{where}.text {value['text']!r} but the parts give {text!r}")
        if set(value) == {"text", "hour", "minute"} and isinstance(value["text"], str):
            parts = time_of_day(value["text"])
            if (value["hour"], value["minute"]) != (parts or (None, None)):
                faults.append(f"{where}: {value['text']!r} but hour {value['hour']}, "
                              f"minute {value['minute']}")
        if set(value) == {"colour", "code", "rgb", "blinking"} and \
                isinstance(value["code"], int) and 0 <= value["code"] < 16:
            if value["colour"] != COLOUR_NAMES[value["code"]] or value["rgb"] != RGB[value["code"]]:
                faults.append(f"{where}: {value} is not one colour")
        for key, member in value.items():
            if key == "days" and isinstance(member, list):
                if member != [d for d in DAY_ORDER if d in member]:
                    faults.append(f"{where}.days not in column order: {member}")
            faults += value_order_faults(member, f"{where}.{key}")
    elif isinstance(value, list):
        for i, member in enumerate(value):
            faults += value_order_faults(member, f"{where}[{i}]")
    return faults


COLOUR_NAMES = ["Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "Light Gray",
                "Dark Gray", "Light Blue", "Light Green", "Light Cyan", "Light Red",
                "Light Magenta", "Yellow", "White"]


def flag_text(flags, set_letter):
    return "".join("X" if f"{set_letter}{p}" in flags else "-" for p in range(1, 9))


def shows(value, text, unknown=None):
    """Whether the text report's `text` shows the JSON `value`; `unknown` is
    the byte the holding object's "unknown" has for a null value."""
    if value is None:
        return unknown is not None and text == f"Unknown ({unknown})"
    if isinstance(value, bool):
        return text == ("Yes [ No ]" if value else "No [ Yes ]")
    if isinstance(value, int):
        return text.strip() == str(value)
    if isinstance(value, dict) and set(value) == {"colour", "code", "rgb", "blinking"}:
        blinking = text.endswith(" * Blinking * ")
        name = text[:-len(" * Blinking * ")] if blinking else text
        return (name.rstrip() == value["colour"] and blinking == value["blinking"]
                and COLOUR_NAMES.index(value["colour"]) == value["code"])
    if isinstance(value, dict) and "text" in value and "zone" in value:
        return text == value["text"]
    if isinstance(value, str):
        if text == value:
            return True
        # A choice: the chosen word, aligned, then the other choices.
        rest = text[len(value):]
        return text.startswith(value) and value != "" and (
            rest.strip() == "" or rest.lstrip().startswith("["))
    return False


def run(binary, board, work, args):
    env = {"RA": board, "PATH": "/usr/bin:/bin", "QUILLMARK_LONG": LONG_VARIABLE.split("=", 1)[1]}
    return subprocess.run([binary] + args, cwd=work, env=env, capture_output=True, timeout=60)


def sections_of(text_lines):
    """[section key], {key: body lines} for every titled section."""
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


def titled(properties):
    """(title, key) of the properties that have a text line, longest first."""
    pairs = [(p["title"], k) for k, p in properties.items() if "title" in p]
    return sorted(pairs, key=lambda pair: -len(pair[0]))


def check_labelled(board, where, lines, obj, properties):
    seen = set()
    for line in lines:
        if line.strip() == "":
            continue
        for title, key in titled(properties):
            m = re.match(r" *" + re.escape(title) + r" *: ", line)
            if m:
                break
        else:
            fail(board, f"{where}: no key has the title of the line {line!r}")
            continue
        seen.add(key)
        value = line[m.end():]
        if key not in obj:
            fail(board, f"{where}: no {key} for the line {line!r}")
        elif isinstance(obj[key], dict) and set(obj[key]) == {"level", "flags"}:
            if not shows(obj[key]["level"], value):
                fail(board, f"{where}.{key}.level {obj[key]['level']} but the text shows {value!r}")
        elif not shows(obj[key], value, obj.get("unknown", {}).get(key)):
            fail(board, f"{where}.{key}: JSON {obj[key]!r} but the text shows {value!r}")
    return seen


def check_flag_lines(board, where, lines, securities):
    """The four flag lines under one or more security columns."""
    for line, set_letter in zip(lines, "ABCD"):
        found = re.findall(r"([A-D]) Flag : ([X-]{8})", line)
        if [letter for letter, _ in found] != [set_letter] * len(securities):
            fail(board, f"{where}: flag line {line!r}")
            continue
        for (_, text), (key, security) in zip(found, securities):
            if flag_text(security["flags"], set_letter) != text:
                fail(board, f"{where}.{key}.flags {security['flags']} but the text shows {text}")


def check_access(board, where, lines, obj, properties):
    levels = re.findall(r"([A-Za-z ]+?)\s*:\s*(\d+)", lines[0])
    titles = {p["title"]: k for k, p in properties.items()
              if p.get("$ref") == "#/$defs/security"}
    columns = [titles.get(label.strip()) for label, _ in levels]
    if None in columns or len(columns) != len(titles):
        fail(board, f"{where}: level line {lines[0]!r}")
        return
    for (_, level), column in zip(levels, columns):
        if obj[column]["level"] != int(level):
            fail(board, f"{where}.{column}.level")
    check_flag_lines(board, where, lines[1:5], [(c, obj[c]) for c in columns])


def check_blocks(board, key, lines, items, properties, header, access_at):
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
        if access_at and item["in_use"] == head.endswith("[ Unused ]"):
            fail(board, f"{where}: in_use {item['in_use']} for {head!r}")
        if not access_at and item["in_use"] != (item["name"] != ""):
            fail(board, f"{where}: in_use {item['in_use']} for the name {item['name']!r}")
        if access_at and item.get("in_use"):
            at = next((i for i, l in enumerate(body) if access_at in l), None)
            if at is None:
                fail(board, f"{where}: no access lines")
                continue
            check_access(board, where, body[at:at + 5], item, properties)
            body = body[:at] + body[at + 5:]
        if item["in_use"] or not access_at:
            check_labelled(board, where, body, item, properties)


def load_document(board, raw):
    try:
        doc = json.loads(raw.decode("utf-8"), parse_constant=reject_constant,
                         object_pairs_hook=unique_keys)
    except ValueError as error:
        fail(board, f"not strict JSON: {error}")
        return None
    if not raw.endswith(b"}\n") or raw.endswith(b"\n\n"):
        fail(board, "the JSON does not end in one line feed")
    if (json.dumps(doc, indent=2, ensure_ascii=False) + "\n").encode() != raw:
        fail(board, "the JSON is not laid out with two spaces per level")
    documents.append((board, doc))
    return doc


def no_key_begins_with_a_digit(board, value, where="document"):
    if isinstance(value, dict):
        for key, member in value.items():
            if key[:1].isdigit():
                fail(board, f"{where}: the key {key} begins with a digit")
            no_key_begins_with_a_digit(board, member, f"{where}.{key}")
    elif isinstance(value, list):
        for member in value:
            no_key_begins_with_a_digit(board, member, where + "[]")


def check_board(binary, schema, name, board, work):
    text_run = run(binary, board, work, [])
    json_run = run(binary, board, work, ["--json"])
    if text_run.returncode != 0 or json_run.returncode != 0:
        fail(name, f"exit codes {text_run.returncode} and {json_run.returncode}")
        return
    doc = load_document(name, open(os.path.join(work, "RACONFIG.JSON"), "rb").read())
    if doc is None:
        return
    text_bytes = open(os.path.join(work, "RACONFIG.TXT"), "rb").read()
    for fault in document_faults(doc, schema):
        fail(name, fault)
    no_key_begins_with_a_digit(name, doc)
    if doc.get("stopped") is not None or doc.get("exit_code") != 0:
        fail(name, f"stopped {doc.get('stopped')}, exit code {doc.get('exit_code')}")
    if doc.get("board") != board:
        fail(name, f"board {doc.get('board')!r}, not {board!r}")

    lines = [cp437(line) for line in text_bytes.split(b"\r\n")]
    head = {"RA Environment Variable": "ra", "RAOVR Environment Variable": "raovr",
            "RATEMP Environment Variable": "ratemp", "RemoteAccess Version ID": "version_id"}
    for line in lines[:12]:
        label, _, value = line.partition(" : ")
        key = head.get(label.strip())
        if key and doc[key] != value:
            fail(name, f"{key}: {doc[key]!r} for {line!r}")
    if doc.get("board_path") != board or doc.get("board_index") != 1:
        fail(name, f"board_path {doc.get('board_path')!r}, board_index {doc.get('board_index')}")
    order, sections = sections_of(lines)
    if order != list(doc["sections"]):
        fail(name, f"sections {list(doc['sections'])} but the text has {order}")
        return
    s = doc["sections"]
    section_schemas = schema["properties"]["sections"]["properties"]
    for key, body in sections.items():
        value = s[key]
        properties = member_properties(section_schemas[key])
        if key == "messages_message_areas":
            check_blocks(name, key, body, value, properties, r" \* Message Area +(\d+) \* ",
                         "Read Security:")
        elif key == "files_file_areas":
            check_blocks(name, key, body, value, properties, r" \* File Area +(\d+) \* ",
                         " Security : ")
        elif key == "files_external_protocols":
            check_blocks(name, key, body, value, properties, r" \* External Protocol +(\d+) \*",
                         None)
        elif key == "events":
            rows = [l for l in body[2:] if l.strip()]
            if len(rows) != len(value):
                fail(name, "events: row count")
            for row, event in zip(rows, value):
                forced = "Yes [ No ]" if event["forced"] is True else (
                    "No [ Yes ]" if event["forced"] is False
                    else f"Unknown ({event['unknown']['forced']})")
                days = "".join("X" if d in event["days"] else "-" for d in DAY_ORDER)
                if event["in_use"] != (event["status"] != "Deleted"):
                    fail(name, f"events[{event['number']}]: in_use {event['in_use']}")
                expected = (f"  {event['number']:2d}        {event['time']['text']}  "
                            f"{event['status']:<9}"
                            f"      {event['errorlevel']:3d}       {forced}     {days}"
                            f"  {event['trailing_text']}")
                if row != expected:
                    fail(name, f"events[{event['number']}]: {row!r} but JSON gives {expected!r}")
        elif key == "messages_default_combined_settings":
            rows = [l for l in body if l.strip()]
            got = [{"area": int(l[1:4]), "name": l[5:]} for l in rows]
            if got != value:
                fail(name, f"{key}: {got[:3]} vs {value[:3]}")
        elif key == "other_addresses":
            got = [(int(re.search(r"\( *(\d+) \)", l).group(1)), l.partition(" : ")[2])
                   for l in body if l.strip()]
            if got != [(a["number"], a["address"]["text"]) for a in value]:
                fail(name, f"{key}: {got} vs {value}")
        elif key == "other_alt_function_keys":
            got = [(int(l[1:3]), l[6:]) for l in body if l.strip()]
            if got != [(k["number"], k["text"]) for k in value]:
                fail(name, f"{key}: {got} vs {value}")
        elif key == "environment_system_settings":
            blank = body.index("")
            # ASCII here: the text report's line is the string cut to 255.
            if [l[1:] for l in body[:blank]] != [v[:255] for v in value["strings"]]:
                fail(name, f"{key}.strings")
            if LONG_VARIABLE not in value["strings"]:
                fail(name, f"{key}.strings: {LONG_VARIABLE[:20]}... is not whole")
            check_labelled(name, key, [l for l in body[blank:] if "Version" in l], value,
                           properties)
        elif key == "other_new_user_defaults":
            flag_lines = [l for l in body if re.match(r" [A-D] Flag +: ", l)]
            check_flag_lines(name, key, [re.sub(r"^ ([A-D] Flag) +: ", r"\1 : ", l)
                                         for l in flag_lines], [("security", value["security"])])
            rest = [l for l in body if l not in flag_lines]
            seen = check_labelled(name, key, rest, value, properties)
            if seen | {"unknown"} != set(value) | {"unknown"}:
                fail(name, f"{key}: keys without a line: {set(value) - seen}")
        else:
            seen = check_labelled(name, key, body, value, properties)
            if seen | {"unknown"} != set(value) | {"unknown"}:
                fail(name, f"{key}: keys without a line: {set(value) - seen}")


def without_times(progress):
    return re.sub(rb"\d?\d:\d\d:\d\d On +\d?\d \w+ \d+", b"<time>", progress)


def board_without(sample_board, top, missing, prefix="no-"):
    board = os.path.join(top, prefix + missing.replace(".", "-").lower())
    os.makedirs(board)
    for file in os.listdir(sample_board):
        if file.upper() != missing:
            with open(os.path.join(sample_board, file), "rb") as source:
                with open(os.path.join(board, file), "wb") as target:
                    target.write(source.read())
    return board


def check_stopped_run(binary, schema, sample_board, top, missing, code, sections, message):
    """A board without one file: the exit code, the same progress lines as the
    text run, and a closed document with the sections finished before the
    stop and a stop that names the file."""
    where = f"no {missing}"
    board = board_without(sample_board, top, missing)
    work = os.path.join(top, "work-" + os.path.basename(board))
    os.makedirs(work)
    text_run = run(binary, board, work, [])
    json_run = run(binary, board, work, ["--json"])
    if (text_run.returncode, json_run.returncode) != (code, code):
        fail(where, f"exit codes {text_run.returncode} and {json_run.returncode}")
    if without_times(text_run.stdout) != without_times(json_run.stdout):
        fail(where, "the progress lines of the JSON run differ from the text run's")
    doc = load_document(where, open(os.path.join(work, "RACONFIG.JSON"), "rb").read())
    if doc is None:
        return
    for fault in document_faults(doc, schema):
        fail(where, fault)
    # The stop line: "quillmark: PATH: REASON".
    stop_line = json_run.stderr.decode("utf-8", "replace").rstrip("\n").split("\n")[-1]
    path, _, reason = stop_line.removeprefix("quillmark: ").rpartition(": ")
    expected = {"file": missing, "path": path, "reason": reason, "message": message,
                "runtime_error": None}
    if doc.get("stopped") != expected:
        fail(where, f"stopped {doc.get('stopped')}, not {expected}")
    if doc.get("exit_code") != code or doc.get("completed", 0) is not None:
        fail(where, f"exit code {doc.get('exit_code')}, completed {doc.get('completed', 0)}")
    if doc.get("board") != board:
        fail(where, f"board {doc.get('board')!r}, not {board!r}")
    if list(doc["sections"]) != sections:
        fail(where, f"sections {list(doc['sections'])}")


def check_short_file_run(binary, schema, sample_board, top):
    """EVENTS.RA one byte short: an I/O-error stop with its runtime-error
    line and the program's own reason, and no screen error line."""
    board = board_without(sample_board, top, "EVENTS.RA", "short-")
    events = [f for f in os.listdir(sample_board) if f.upper() == "EVENTS.RA"][0]
    with open(os.path.join(sample_board, events), "rb") as source:
        data = source.read()
    with open(os.path.join(board, events), "wb") as target:
        target.write(data[:-1])
    work = os.path.join(top, "work-short-events")
    os.makedirs(work)
    json_run = run(binary, board, work, ["--json"])
    doc = load_document("short EVENTS.RA", open(os.path.join(work, "RACONFIG.JSON"), "rb").read())
    if doc is None:
        return
    for fault in document_faults(doc, schema):
        fail("short EVENTS.RA", fault)
    expected = {"file": "EVENTS.RA", "path": os.path.join(board, events),
                "reason": f"file is shorter than its records ({len(data) - 1} of {len(data)} bytes)",
                "message": None, "runtime_error": "Runtime error 100 at 0007:0020."}
    if (json_run.returncode, doc.get("exit_code"), doc.get("stopped")) != (100, 100, expected):
        fail("short EVENTS.RA", f"exit {json_run.returncode}, {doc.get('exit_code')}, "
                                f"stopped {doc.get('stopped')}")
    if list(doc["sections"]) != section_order(schema)[:7]:
        fail("short EVENTS.RA", f"sections {list(doc['sections'])}")


def check_keep_going_run(binary, schema, sample_board, top, missing, code, unavailable):
    """--keep-going without one record file: a complete document whose
    sections that need the file are unavailable, with the file's exit code."""
    where = f"--keep-going without {missing}"
    board = board_without(sample_board, top, missing, "keep-going-without-")
    work = os.path.join(top, "work-" + os.path.basename(board))
    os.makedirs(work)
    json_run = run(binary, board, work, ["--json", "--keep-going"])
    doc = load_document(where, open(os.path.join(work, "RACONFIG.JSON"), "rb").read())
    if doc is None:
        return
    for fault in document_faults(doc, schema):
        fail(where, fault)
    stop_line = json_run.stderr.decode("utf-8", "replace").rstrip("\n").split("\n")[-1]
    path, _, reason = stop_line.removeprefix("quillmark: ").rpartition(": ")
    expected = {"file": missing, "path": path, "reason": reason}
    got = [name for name, value in doc["sections"].items() if value is None]
    if got != unavailable or doc.get("unavailable") != {name: expected for name in got}:
        fail(where, f"null sections {got}, unavailable {doc.get('unavailable')}, not {expected}")
    if (json_run.returncode, doc.get("exit_code"), doc.get("stopped")) != (code, code, None) or \
            not isinstance(doc.get("completed"), str):
        fail(where, f"exit {json_run.returncode}, exit_code {doc.get('exit_code')}, "
                    f"stopped {doc.get('stopped')}, completed {doc.get('completed')}")


def check_json_lines(binary, schema, boards, top):
    """Several boards on standard output: one compact document a line, each
    naming its board, as the single run's document is."""
    work = os.path.join(top, "work-json-lines")
    os.makedirs(work)
    result = subprocess.run([binary, "--json", "-o", "-"] + boards, cwd=work,
                            env={"PATH": "/usr/bin:/bin"}, capture_output=True, timeout=120)
    lines = result.stdout.split(b"\n")
    if result.returncode != 0 or len(lines) != len(boards) + 1 or lines[-1] != b"":
        fail("JSON Lines", f"exit {result.returncode}, {len(lines) - 1} lines for {len(boards)}")
        return
    for line, board in zip(lines, boards):
        doc = json.loads(line.decode("utf-8"), parse_constant=reject_constant,
                         object_pairs_hook=unique_keys)
        if json.dumps(doc, ensure_ascii=False, separators=(",", ":")).encode() != line:
            fail("JSON Lines", f"{board}: the line is not the compact form")
        for fault in document_faults(doc, schema):
            fail("JSON Lines", f"{board}: {fault}")
        if doc.get("board") != board:
            fail("JSON Lines", f"board {doc.get('board')!r}, not {board!r}")
        if (doc.get("board_path"), doc.get("board_index")) != (board, boards.index(board) + 1):
            fail("JSON Lines", f"board_path {doc.get('board_path')!r}, board_index "
                               f"{doc.get('board_index')!r} for {board!r}")


def check_run_without_ra(binary, schema, top):
    """RA not set: no board, and a stop at the CONFIG.RA looked for in /."""
    work = os.path.join(top, "work-no-ra")
    os.makedirs(work)
    json_run = subprocess.run([binary, "--json"], cwd=work, env={"PATH": "/usr/bin:/bin"},
                              capture_output=True, timeout=60)
    doc = load_document("no RA", open(os.path.join(work, "RACONFIG.JSON"), "rb").read())
    if doc is None:
        return
    for fault in document_faults(doc, schema):
        fail("no RA", fault)
    stopped = doc.get("stopped") or {}
    if (json_run.returncode, doc.get("exit_code"), doc.get("board")) != (3, 3, None) or \
            stopped.get("file") != "CONFIG.RA" or \
            [doc.get(k, 0) for k in ("ra", "raovr", "ratemp", "version_id")] != [None] * 4:
        fail("no RA", f"exit {json_run.returncode}, document {json.dumps(doc)[:300]}")


def check_random_boards(binary, schema, top, count=8):
    """Boards of seeded random bytes, each record file whole: the document
    of each, complete, its stop or its unavailable sections, against the
    schema and what a schema cannot say. (Their text reports hold every
    byte, line ends too, so their lines are not compared here: the fuzzer's
    check compares them.)"""
    rng = random.Random(31)
    for n in range(count):
        name = f"random-{n}"
        path = os.path.join(top, name)
        os.makedirs(path)
        for file, size in RECORD_SIZES.items():
            if n == count - 1 and file == "EVENTS.RA":
                size -= 1  # a short file: a stop
            data = bytearray(rng.randrange(256) for _ in range(size))
            if n % 2 == 0:
                # Many small codes and digits, so that choices and times
                # have their words.
                for at in range(0, size, 2):
                    data[at] = rng.choice(b"0123456789:\x00\x01\x02\x03")
            with open(os.path.join(path, file), "wb") as out:
                out.write(bytes(data))
        work = os.path.join(top, "work-" + name)
        os.makedirs(work)
        for args in (["--json"], ["--json", "--keep-going"]):
            result = run(binary, path, work, args)
            doc = load_document(name, open(os.path.join(work, "RACONFIG.JSON"), "rb").read())
            if doc is None:
                continue
            for fault in document_faults(doc, schema):
                fail(name, fault)
            if doc.get("exit_code") != result.returncode:
                fail(name, f"exit_code {doc.get('exit_code')}, the run's {result.returncode}")


def check_every_document(schema_path):
    """Every document of the run by ajv too, and no key of two types."""
    ajv = Ajv(schema_path)
    if not ajv.available:
        print(f"SKIPPED: {ajv.why}")
    for (name, _), result in zip(documents, ajv.results([d for _, d in documents])):
        if result is not None:
            fail(name, f"ajv: {result}")
    for path, kinds in keys_of_two_types([d for _, d in documents]).items():
        fail("every document", f"{path} holds {kinds}")


def check_run_without_environment(binary, schema, sample_board, top):
    """--no-environment: the environment section is null, the rest whole."""
    work = os.path.join(top, "work-no-environment")
    os.makedirs(work)
    run = subprocess.run([binary, "--json", "--no-environment", "-q", sample_board], cwd=work,
                         env={"PATH": "/usr/bin:/bin", "SECRET_MARK": "x"},
                         capture_output=True, timeout=60)
    doc = load_document("no environment", open(os.path.join(work, "RACONFIG.JSON"), "rb").read())
    if doc is None:
        return
    for fault in document_faults(doc, schema):
        fail("no environment", fault)
    sections = doc.get("sections") or {}
    if run.returncode != 0 or "environment_system_settings" not in sections or \
            sections["environment_system_settings"] is not None or "SECRET_MARK" in json.dumps(doc):
        fail("no environment", f"exit {run.returncode}, sections {sorted(sections)}")


def main():
    binary, schema_path, sample_board, make_maximal = sys.argv[1:5]
    schema = json.load(open(schema_path))
    python_validator(schema)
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
        order = section_order(schema)
        check_stopped_run(binary, schema, sample_board, top, "FILES.RA", 6, order[:3],
                          "Could Not Open FILES.RA")
        check_stopped_run(binary, schema, sample_board, top, "CONFIG.RA", 3, [],
                          "Failed To Locate File - Config.Ra")
        check_short_file_run(binary, schema, sample_board, top)
        check_run_without_ra(binary, schema, top)
        check_run_without_environment(binary, schema, sample_board, top)
        check_keep_going_run(binary, schema, sample_board, top, "EVENTS.RA", 5, ["events"])
        check_keep_going_run(binary, schema, sample_board, top, "MESSAGES.RA", 7,
                             ["messages_message_areas", "messages_default_combined_settings"])
        check_json_lines(binary, schema, [boards["sample"], boards["all-zero"], boards["maximal"]],
                         top)
        check_random_boards(binary, schema, top)
    check_every_document(schema_path)
    for failure in failures[:50]:
        print(failure)
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print(f"the JSON reports of the four boards agree with their text reports; the stopped, "
          f"the --keep-going, the JSON Lines and the random boards' documents are as "
          f"documented; {len(documents)} documents valid under both validators")
    return 0


if __name__ == "__main__":
    sys.exit(main())
