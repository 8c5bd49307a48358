#!/usr/bin/env python3
"""Makes the JSON report's schema and the key table of its reference from the
key table doc/report-keys.tsv, so that the keys, the labels and the schema
cannot drift apart.

usage: report_schema.py KEYS_TSV SCHEMA_OUT DOC        write both
       report_schema.py --check KEYS_TSV SCHEMA DOC    fail when either differs

The key table of DOC is the text between the lines "<!-- keys -->" and
"<!-- end of keys -->"; the rest of DOC is left as it is.

The value words of the key table:
  byte, word, integer, longint   a number in the field's range
  item_number A B                a list item's number, A to B
  text N                         a string of at most N characters
  character                      a string of one character
  yes_no                         true or false, {"unknown": N} for another byte
  bit, nonzero_yes               true or false, never unknown
  yes_no_ask, mail_type, message_status, multitasker
                                 the chosen word, or {"unknown": N}
  user_names, protocol_status, event_status, log_style
                                 the chosen word, never unknown
  colour                         {"colour", "code", "blinking"} or {"unknown": N}
  flags, days                    the list of the flags or days that are set
  address                        {"zone", "net", "node", "point", "text"}
  aka_address                    an address, or {"unknown": N} for an index
                                 outside the address table
  security                       {"level": word, "flags": flags}
  in_use                         whether a listed area is in use
  version, optional_version      "major.minor" (the optional one may be absent)
  environment_strings            the environment strings as listed
A section's row says its shape: object, "list N" (N items), "areas N" (N
items, each in use or not) or "members N" (at most N items).
"""
import json
import sys

FORMAT_VERSION = 3
SCHEMA_ID = f"https://quillmark.example.org/report/format-{FORMAT_VERSION}/report.schema.json"
KEYS_BEGIN = "<!-- keys -->"
KEYS_END = "<!-- end of keys -->"

# The record file each section needs beyond CONFIG.RA: a section whose file
# could not be read under --keep-going is {"unavailable": ...}.
SECTION_FILES = {
    "messages_message_areas": "MESSAGES.RA",
    "messages_default_combined_settings": "MESSAGES.RA",
    "files_file_areas": "FILES.RA",
    "files_external_protocols": "PROTOCOL.RA",
    "events": "EVENTS.RA",
}

# The chosen words, in stored order: byte N is word N.
CHOICES = {
    "yes_no_ask": ["Yes", "No", "Ask"],
    "mail_type": ["Local", "Netmail", "Echomail"],
    "message_status": ["Priv & Pub", "Private", "Public", "Read Only"],
    "multitasker": ["Auto Detect", "AT Bios", "DoubleDos", "DESQview", "TopView", "MultiLink",
                    "Pc-Mos/386"],
    "user_names": ["Real Names Only", "Handles Only", "Pick An Alias"],
    "protocol_status": ["Not Available", "Available", "Error Free Connects Only"],
    "event_status": ["Deleted", "Enabled", "Disabled"],
    "log_style": ["Opus", "FrontDoor"],
}
# Choices whose other bytes the text shows as "Unknown (N)".
CHOICES_WITH_UNKNOWN = {"yes_no_ask", "mail_type", "message_status", "multitasker"}
COLOURS = ["Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "Light Gray",
           "Dark Gray", "Light Blue", "Light Green", "Light Cyan", "Light Red", "Light Magenta",
           "Yellow", "White"]
FLAGS = [f"{set_letter}{position}" for set_letter in "ABCD" for position in range(1, 9)]
DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
RANGES = {"byte": (0, 255), "word": (0, 65535), "integer": (-32768, 32767),
          "longint": (-2147483648, 2147483647)}
# The exit statuses a run that wrote a document can end with (see the
# manual's exit codes); 129 and 143 are SIGHUP and SIGTERM.
EXIT_CODES = [0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 150, 162, 203, 255, 129, 143]
STAMP = ("^[0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])"
         "T([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9][+-](0[0-9]|1[0-4]):[0-5][0-9]$")


def unknown(lowest, highest=255, *more_ranges):
    """{"unknown": N} for the stored bytes the text shows as Unknown (N)."""
    ranges = [(lowest, highest)] + list(zip(more_ranges[::2], more_ranges[1::2]))
    number = [{"type": "integer", "minimum": a, "maximum": b} for a, b in ranges]
    return {
        "type": "object",
        "properties": {"unknown": number[0] if len(number) == 1 else {"anyOf": number}},
        "required": ["unknown"],
        "additionalProperties": False,
    }


def closed(properties, required=None):
    return {
        "type": "object",
        "properties": properties,
        "required": list(properties) if required is None else required,
        "additionalProperties": False,
    }


def definitions():
    defs = {}
    for name, (low, high) in RANGES.items():
        defs[name] = {"type": "integer", "minimum": low, "maximum": high}
    defs["character"] = {"type": "string", "minLength": 1, "maxLength": 1}
    defs["boolean"] = {"type": "boolean"}
    defs["yes_no"] = {"anyOf": [{"type": "boolean"}, unknown(2)]}
    for name, words in CHOICES.items():
        known = {"enum": words}
        defs[name] = {"anyOf": [known, unknown(len(words))]} if name in CHOICES_WITH_UNKNOWN \
            else known
    defs["colour"] = {"anyOf": [
        {"oneOf": [closed({"colour": {"const": name}, "code": {"const": code},
                           "blinking": {"type": "boolean"}}) for code, name in enumerate(COLOURS)]},
        unknown(16, 127, 144, 255),
    ]}
    defs["flags"] = {"type": "array", "items": {"enum": FLAGS}, "uniqueItems": True,
                     "maxItems": len(FLAGS)}
    defs["days"] = {"type": "array", "items": {"enum": DAYS}, "uniqueItems": True,
                    "maxItems": len(DAYS)}
    defs["address"] = closed({
        "zone": {"$ref": "#/$defs/word"},
        "net": {"$ref": "#/$defs/word"},
        "node": {"$ref": "#/$defs/word"},
        "point": {"$ref": "#/$defs/word"},
        "text": {"type": "string", "pattern": "^[0-9]{1,5}:[0-9]{1,5}/[0-9]{1,5}\\.[0-9]{1,5}$"},
    })
    defs["aka_address"] = {"anyOf": [{"$ref": "#/$defs/address"}, unknown(10)]}
    defs["security"] = closed({"level": {"$ref": "#/$defs/word"},
                               "flags": {"$ref": "#/$defs/flags"}})
    defs["version"] = {"type": "string", "pattern": "^[0-9]+\\.[0-9]+$"}
    defs["environment_strings"] = {"type": "array", "items": {"type": "string", "maxLength": 255}}
    defs["stamp"] = {"type": "string", "pattern": STAMP}
    defs["variable"] = {"type": ["string", "null"], "maxLength": 255}
    return defs


def value_schema(words):
    kind, args = words[0], words[1:]
    if kind == "text":
        return {"type": "string", "maxLength": int(args[0])}
    if kind == "item_number":
        return {"type": "integer", "minimum": int(args[0]), "maximum": int(args[1])}
    if kind in ("bit", "nonzero_yes", "in_use"):
        return {"$ref": "#/$defs/boolean"}
    if kind == "optional_version":
        return {"$ref": "#/$defs/version"}
    return {"$ref": f"#/$defs/{kind}"}


def read_keys(path):
    """[(section key, title, shape words, [(key, title, value words)])]"""
    sections = []
    with open(path, encoding="utf-8") as table:
        rows = [line.rstrip("\n").split("\t") for line in table if not line.startswith("#")]
    if rows[0] != ["section", "key", "title", "value"]:
        raise SystemExit(f"{path}: the first row is not the column heading")
    for number, row in enumerate(rows[1:], start=2):
        if len(row) != 4:
            raise SystemExit(f"{path}:{number}: {len(row)} columns")
        section, key, title, value = row
        if key == "-":
            sections.append((section, title, value.split(), []))
        elif not sections or sections[-1][0] != section:
            raise SystemExit(f"{path}:{number}: a member before its section's row")
        else:
            sections[-1][3].append((key, None if title == "-" else title, value.split()))
        if key[:1].isdigit():
            raise SystemExit(f"{path}:{number}: the key {key} begins with a digit")
    return sections


def member_properties(members):
    properties = {}
    for key, title, words in members:
        schema = value_schema(words)
        if title is not None:
            schema = {"title": title, **schema}
        properties[key] = schema
    return properties


# The sections a report made to be shared leaves out (--no-environment): null.
LEFT_OUT_SECTIONS = {"environment_system_settings"}


def section_schema(name, title, shape, members):
    kind = shape[0]
    if kind == "object":
        properties = member_properties(members)
        required = [k for k, _, words in members if words[0] != "optional_version"]
        schema = {"title": title, **closed(properties, required)}
    else:
        count = int(shape[1])
        if kind == "areas":
            properties = member_properties(members)
            in_use = dict(properties, in_use={**properties["in_use"], "const": True})
            unused = {k: properties[k] for k in ("number", "in_use")}
            unused["in_use"] = {**unused["in_use"], "const": False}
            item = {"oneOf": [closed(in_use), closed(unused)]}
        else:
            item = closed(member_properties(members))
        schema = {"title": title, "type": "array", "items": item, "maxItems": count}
        if kind != "members":
            schema["minItems"] = count
    if name in SECTION_FILES:
        unavailable = closed({"unavailable": closed({
            "file": {"const": SECTION_FILES[name]},
            "path": {"type": "string"},
            "reason": {"type": "string", "minLength": 1},
        })})
        schema = {"title": title, "anyOf": [{k: v for k, v in schema.items() if k != "title"},
                                            unavailable]}
    if name in LEFT_OUT_SECTIONS:
        schema = {"title": title, "anyOf": [{k: v for k, v in schema.items() if k != "title"},
                                            {"type": "null"}]}
    return schema


def make_schema(sections):
    names = [name for name, _, _, _ in sections]
    any_unavailable = {"anyOf": [
        {"properties": {"sections": {"properties": {
            name: {"type": "object", "required": ["unavailable"]}},
                                     "required": [name]}}}
        for name in SECTION_FILES]}
    stopped = closed({
        "file": {"type": ["string", "null"]},
        "path": {"type": ["string", "null"]},
        "reason": {"type": "string", "minLength": 1},
        "message": {"type": ["string", "null"]},
        "runtime_error": {"anyOf": [
            {"type": "string", "pattern": "^Runtime error [0-9]+ at [0-9A-F]{4}:[0-9A-F]{4}\\.$"},
            {"type": "null"}]},
    })
    return {
        "$schema": "https://json-schema.org/draft/2020-12/schema",
        "$id": SCHEMA_ID,
        "title": f"Quillmark JSON report, format {FORMAT_VERSION}",
        "description": "The configuration of a RemoteAccess 1.0x board as written by "
                       "quillmark --json. See report-json.md.",
        "type": "object",
        "properties": {
            "generator": {"const": "Quillmark 1.00"},
            "format_version": {"const": FORMAT_VERSION},
            "board": {"$ref": "#/$defs/variable"},
            "board_path": {"type": ["string", "null"]},
            "board_index": {"type": "integer", "minimum": 1},
            "started": {"title": "Processing Started At", "$ref": "#/$defs/stamp"},
            "ra": {"title": "RA Environment Variable", "$ref": "#/$defs/variable"},
            "raovr": {"title": "RAOVR Environment Variable", "$ref": "#/$defs/variable"},
            "ratemp": {"title": "RATEMP Environment Variable", "$ref": "#/$defs/variable"},
            "version_id": {"title": "RemoteAccess Version ID", "$ref": "#/$defs/version"},
            "sections": {
                "type": "object",
                "properties": {name: section_schema(name, title, shape, members)
                               for name, title, shape, members in sections},
                "additionalProperties": False,
            },
            "stopped": {"anyOf": [stopped, {"type": "null"}]},
            "exit_code": {"enum": EXIT_CODES},
            "completed": {"title": "Processing Completed At",
                          "anyOf": [{"$ref": "#/$defs/stamp"}, {"type": "null"}]},
        },
        "required": ["generator", "format_version", "board", "board_path", "board_index", "started", "sections", "stopped",
                     "exit_code", "completed"],
        "additionalProperties": False,
        # A complete document holds every section, each maybe unavailable; its
        # exit code is 0 unless a section is. A stopped one is not completed
        # and ends with an exit code of 1 or more.
        "if": {"properties": {"stopped": {"type": "null"}}},
        "then": {
            "required": ["ra", "raovr", "ratemp", "version_id"],
            "properties": {"sections": {"required": names},
                           "completed": {"$ref": "#/$defs/stamp"}},
            "if": any_unavailable,
            "then": {"properties": {"exit_code": {"minimum": 1}}},
            "else": {"properties": {"exit_code": {"const": 0}}},
        },
        "else": {"properties": {"completed": {"type": "null"},
                                "exit_code": {"minimum": 1}}},
        "$defs": definitions(),
    }


def describe(words):
    kind, args = words[0], words[1:]
    if kind == "text":
        return f"text, at most {args[0]}"
    if kind == "item_number":
        return f"number {args[0]}–{args[1]}"
    if kind in RANGES:
        low, high = RANGES[kind]
        return f"number {low}–{high}"
    if kind in CHOICES:
        words = " / ".join(f'"{w}"' for w in CHOICES[kind])
        return words + (", or unknown" if kind in CHOICES_WITH_UNKNOWN else "")
    return {
        "character": "one character",
        "yes_no": "true / false, or unknown",
        "bit": "true / false",
        "nonzero_yes": "true / false",
        "in_use": "true / false",
        "colour": "colour, or unknown",
        "flags": "flags",
        "days": "days",
        "address": "address",
        "aka_address": "address, or unknown",
        "security": "security",
        "version": "version",
        "optional_version": "version, only when the line is there",
        "environment_strings": "the strings, as listed",
    }[kind]


def key_table(sections):
    """The doc's key table, one table per section, from the same rows."""
    out = []
    for name, title, shape, members in sections:
        kind = shape[0]
        count = shape[1] if len(shape) > 1 else ""
        what = {"object": "An object",
                "list": f"A list of {count} items",
                "areas": f"A list of {count} areas, each in use or not",
                "members": f"A list of at most {count} items"}[kind]
        out.append(f"### `{name}` — {title}\n")
        note = f" (or unavailable: needs {SECTION_FILES[name]})" if name in SECTION_FILES else ""
        if name in LEFT_OUT_SECTIONS:
            note = " (or null: left out with --no-environment)"
        out.append(f"{what}{note}.\n")
        out.append("| Key | Text label | Value |")
        out.append("|---|---|---|")
        for key, label, words in members:
            shown = label.replace("|", "\\|") if label else "—"
            out.append(f"| `{key}` | {shown} | {describe(words)} |")
        out.append("")
    return "\n".join(out)


def with_key_table(doc, table):
    before, begin, rest = doc.partition(KEYS_BEGIN + "\n")
    _, end, after = rest.partition(KEYS_END)
    if not begin or not end:
        raise SystemExit(f"the reference has no {KEYS_BEGIN} ... {KEYS_END} lines")
    return before + begin + "\n" + table + "\n" + end + after


def main(argv):
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 64
    keys_path, schema_path, doc_path = argv
    sections = read_keys(keys_path)
    schema_text = json.dumps(make_schema(sections), indent=2, ensure_ascii=False) + "\n"
    with open(doc_path, encoding="utf-8") as doc:
        doc_text = doc.read()
    new_doc = with_key_table(doc_text, key_table(sections))
    if check:
        with open(schema_path, encoding="utf-8") as schema:
            stale = [p for p, old, new in ((schema_path, schema.read(), schema_text),
                                           (doc_path, doc_text, new_doc)) if old != new]
        for path in stale:
            print(f"{path} is not what {keys_path} makes: run tools/report_schema.py "
                  f"{keys_path} {schema_path} {doc_path}")
        return 1 if stale else 0
    with open(schema_path, "w", encoding="utf-8") as schema:
        schema.write(schema_text)
    with open(doc_path, "w", encoding="utf-8") as doc:
        doc.write(new_doc)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
