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
  item_number A B                a list item's number, A to B, in order
  area_number                    a message area's number, 1 to 200
  text N                         a string of at most N characters
  character                      a string of one character
  yes_no                         true or false; null for another byte
  bit, nonzero_yes               true or false, never null
  yes_no_ask, mail_type, message_status, multitasker
                                 the chosen word, or null for a byte with none
  user_names, protocol_status, event_status, log_style
                                 the chosen word, never null
  colour                         {"colour", "code", "rgb", "blinking"} or null
  flags, days                    the list of the flags or days that are set
  address                        {"zone", "net", "node", "point", "text"}
  aka_address                    an address, or null for an index outside the
                                 address table
  security                       {"level": word, "flags": flags}
  in_use                         whether a listed item is in use
  event_time                     {"text", "hour", "minute"}
  version, optional_version      "major.minor" (the optional one may be absent)
  environment_strings            the environment strings as listed
A value that may be null for a stored byte with no word has that byte in the
"unknown" object of the object that holds it, under the same key.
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
# could not be read under --keep-going is null, and the document's
# "unavailable" says why.
SECTION_FILES = {
    "messages_message_areas": "MESSAGES.RA",
    "messages_default_combined_settings": "MESSAGES.RA",
    "files_file_areas": "FILES.RA",
    "files_external_protocols": "PROTOCOL.RA",
    "events": "EVENTS.RA",
}
BOARD_FILES = ["CONFIG.RA", "MESSAGES.RA", "FILES.RA", "PROTOCOL.RA", "EVENTS.RA"]
HEAD = ["ra", "raovr", "ratemp", "version_id"]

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
# The stored bytes that have no word, which the text shows as "Unknown (N)":
# the value is then null and the byte is in "unknown".
UNKNOWN_BYTES = {
    "yes_no": [(2, 255)],
    "yes_no_ask": [(3, 255)],
    "mail_type": [(3, 255)],
    "message_status": [(4, 255)],
    "multitasker": [(7, 255)],
    "colour": [(16, 127), (144, 255)],
    "aka_address": [(10, 255)],
}
COLOURS = ["Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "Light Gray",
           "Dark Gray", "Light Blue", "Light Green", "Light Cyan", "Light Red", "Light Magenta",
           "Yellow", "White"]
# The standard VGA palette.
RGB = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
       "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"]
FLAGS = [f"{set_letter}{position}" for set_letter in "ABCD" for position in range(1, 9)]
DAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
RANGES = {"byte": (0, 255), "word": (0, 65535), "integer": (-32768, 32767),
          "longint": (-2147483648, 2147483647)}
# The exit statuses a run that wrote a document can end with (see the
# manual's exit codes); 129 and 143 are SIGHUP and SIGTERM.
EXIT_CODES = [0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 150, 162, 203, 255, 129, 143]
# RFC 3339: an offset of whole minutes below a day, or Z.
STAMP = ("^[0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])"
         "T([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]([+-]([01][0-9]|2[0-3]):[0-5][0-9]|Z)$")
NULL = {"type": "null"}


def ref(name):
    return {"$ref": f"#/$defs/{name}"}


def or_null(schema):
    return {"anyOf": [schema, NULL]}


def closed(properties, required=None):
    return {
        "type": "object",
        "properties": properties,
        "required": list(properties) if required is None else required,
        "additionalProperties": False,
    }


def has(key, schema=None):
    """An object that has `key`, whose value fits `schema`."""
    return {"type": "object", "properties": {key: schema or {}}, "required": [key]}


def lacks(key):
    return {"type": "object", "not": has(key)}


def byte_ranges(ranges):
    numbers = [{"type": "integer", "minimum": a, "maximum": b} for a, b in ranges]
    return numbers[0] if len(numbers) == 1 else {"anyOf": numbers}


def definitions():
    defs = {}
    for name, (low, high) in RANGES.items():
        defs[name] = {"type": "integer", "minimum": low, "maximum": high}
    defs["character"] = {"type": "string", "minLength": 1, "maxLength": 1}
    defs["boolean"] = {"type": "boolean"}
    defs["yes_no"] = or_null({"type": "boolean"})
    for name, words in CHOICES.items():
        known = {"enum": words}
        defs[name] = or_null(known) if name in UNKNOWN_BYTES else known
    defs["colour"] = or_null({"oneOf": [
        closed({"colour": {"const": name}, "code": {"const": code}, "rgb": {"const": RGB[code]},
                "blinking": {"type": "boolean"}}) for code, name in enumerate(COLOURS)]})
    defs["flags"] = {"type": "array", "items": {"enum": FLAGS}, "uniqueItems": True,
                     "maxItems": len(FLAGS)}
    defs["days"] = {"type": "array", "items": {"enum": DAYS}, "uniqueItems": True,
                    "maxItems": len(DAYS)}
    defs["address"] = closed({
        "zone": ref("word"),
        "net": ref("word"),
        "node": ref("word"),
        "point": ref("word"),
        "text": {"type": "string", "pattern": "^[0-9]{1,5}:[0-9]{1,5}/[0-9]{1,5}\\.[0-9]{1,5}$"},
    })
    defs["aka_address"] = or_null(ref("address"))
    defs["security"] = closed({"level": ref("word"), "flags": ref("flags")})
    defs["event_time"] = {
        "oneOf": [
            closed({"text": {"type": "string", "maxLength": 5},
                    "hour": {"type": "integer", "minimum": 0, "maximum": 23},
                    "minute": {"type": "integer", "minimum": 0, "maximum": 59}}),
            closed({"text": {"type": "string", "maxLength": 5}, "hour": NULL, "minute": NULL}),
        ]}
    defs["version"] = {"type": "string", "pattern": "^[0-9]+\\.[0-9]+$"}
    defs["environment_strings"] = {"type": "array", "items": {"type": "string"}}
    defs["stamp"] = {"type": "string", "pattern": STAMP}
    defs["variable"] = or_null({"type": "string"})
    return defs


def value_schema(words):
    kind, args = words[0], words[1:]
    if kind == "text":
        return {"type": "string", "maxLength": int(args[0])}
    if kind == "item_number":
        return {"type": "integer", "minimum": int(args[0]), "maximum": int(args[1])}
    if kind == "area_number":
        return {"type": "integer", "minimum": 1, "maximum": 200}
    if kind in ("bit", "nonzero_yes", "in_use"):
        return ref("boolean")
    if kind == "optional_version":
        return ref("version")
    return ref(kind)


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


def object_schema(members, extra=()):
    """A closed object of the members; with an "unknown" object when any of
    them may be null for a byte with no word, that null and that byte going
    together."""
    properties = member_properties(members)
    required = [k for k, _, words in members if words[0] != "optional_version"]
    nullable = [(k, words[0]) for k, _, words in members if words[0] in UNKNOWN_BYTES]
    if not nullable:
        schema = closed(properties, required)
    else:
        properties["unknown"] = {
            "type": "object",
            "properties": {k: byte_ranges(UNKNOWN_BYTES[kind]) for k, kind in nullable},
            "additionalProperties": False,
            "minProperties": 1,
        }
        schema = closed(properties, required)
        schema["allOf"] = []
        for key, _ in nullable:
            schema["allOf"] += [
                {"if": has(key, NULL), "then": has("unknown", has(key))},
                {"if": has("unknown", has(key)), "then": has(key, NULL)},
            ]
    if extra:
        schema.setdefault("allOf", []).extend(extra)
    return schema


def item_schema(name, shape, members):
    if shape[0] == "areas":
        used = object_schema(members)
        used["properties"]["in_use"] = {**used["properties"]["in_use"], "const": True}
        unused = {k: v for k, v in member_properties(members).items() if k in ("number", "in_use")}
        unused["in_use"] = {**unused["in_use"], "const": False}
        return {"oneOf": [used, closed(unused)]}
    extra = []
    keys = [k for k, _, _ in members]
    if "in_use" in keys and "name" in keys:
        # In use when it has a name.
        extra.append({"if": has("in_use", {"const": True}),
                      "then": has("name", {"type": "string", "minLength": 1}),
                      "else": has("name", {"const": ""})})
    elif "in_use" in keys and "status" in keys:
        # In use unless deleted.
        extra.append({"if": has("in_use", {"const": True}),
                      "then": has("status", {"not": {"const": "Deleted"}}),
                      "else": has("status", {"const": "Deleted"})})
    return object_schema(members, extra)


def pinned(name, shape, members):
    """The list whole: each item numbered as its place, the numbers from the
    first item number one by one."""
    count = int(shape[1])
    first = next(int(w[1]) for k, _, w in members if w[0] == "item_number")
    return {
        "type": "array",
        "items": False,
        "prefixItems": [{"type": "object", "properties": {"number": {"const": first + at}},
                         **ref(f"item_{name}")} for at in range(count)],
        "minItems": count,
        "maxItems": count,
    }


# The sections a report made to be shared leaves out (--no-environment): null.
LEFT_OUT_SECTIONS = {"environment_system_settings"}


def section_schema(name, title, shape, members):
    """The section as any document may hold it: a list may be cut short and
    an object may lack its last members (the last section of a stopped
    document, closed where the stop cut it); complete_section says whole."""
    kind = shape[0]
    if kind == "object":
        schema = {"title": title, **object_schema(members)}
        del schema["required"]
    else:
        schema = {"type": "array", "items": ref(f"item_{name}"), "maxItems": int(shape[1])}
        if name in SECTION_FILES:
            schema = {"title": title, "anyOf": [schema, NULL]}
        else:
            schema = {"title": title, **schema}
    if name in LEFT_OUT_SECTIONS:
        schema = {"title": title, "anyOf": [{k: v for k, v in schema.items() if k != "title"},
                                            NULL]}
    return schema


def complete_section(name, shape, members):
    """What a section holds when the run went past it: a list whole, an
    object with every member."""
    if shape[0] in ("list", "areas"):
        whole = pinned(name, shape, members)
        return {"anyOf": [whole, NULL]} if name in SECTION_FILES else whole
    if shape[0] == "object":
        required = [k for k, _, words in members if words[0] != "optional_version"]
        whole = {"type": "object", "properties": {k: {} for k in required}, "required": required}
        return {"anyOf": [whole, NULL]} if name in LEFT_OUT_SECTIONS else whole
    return None


def make_schema(sections):
    names = [name for name, _, _, _ in sections]
    whole_defs = {f"whole_{name}": complete_section(name, shape, members)
                  for name, _, shape, members in sections}
    whole_defs = {name: schema for name, schema in whole_defs.items() if schema is not None}
    whole = {name: ref(f"whole_{name}") for name in names if f"whole_{name}" in whole_defs}
    sections_schema = {
        "type": "object",
        "properties": {name: section_schema(name, title, shape, members)
                       for name, title, shape, members in sections},
        "additionalProperties": False,
        # The sections are a prefix of the report's order: each comes with
        # every one before it, and each list before a section that follows
        # it is whole.
        "dependentRequired": {name: names[:at] for at, name in enumerate(names) if at > 0},
        "dependentSchemas": {
            names[at + 1]: {"type": "object", "properties": {name: whole[name]}}
            for at, name in enumerate(names[:-1]) if name in whole},
        # The two sections of MESSAGES.RA go together.
        "allOf": [
            {"if": has("messages_message_areas", NULL),
             "then": {"type": "object", "properties": {
                 "messages_default_combined_settings": NULL}}},
            {"if": has("messages_default_combined_settings", NULL),
             "then": has("messages_message_areas", NULL)},
        ],
    }
    unavailable = {
        "type": "object",
        "properties": {name: closed({
            "file": {"const": file},
            "path": {"type": "string"},
            "reason": {"type": "string", "minLength": 1},
        }) for name, file in SECTION_FILES.items()},
        "additionalProperties": False,
    }
    # A section is null exactly when "unavailable" says why.
    unavailable_rules = []
    for name in SECTION_FILES:
        unavailable_rules += [
            {"if": has("sections", has(name, NULL)), "then": has("unavailable", has(name))},
            {"if": has("unavailable", has(name)), "then": has("sections", has(name, NULL))},
        ]
    stopped = closed({
        "file": or_null({"enum": BOARD_FILES}),
        "path": or_null({"type": "string"}),
        "reason": {"type": "string", "minLength": 1},
        "message": or_null({"type": "string"}),
        "runtime_error": or_null(
            {"type": "string", "pattern": "^Runtime error [0-9]+ at [0-9A-F]{4}:[0-9A-F]{4}\\.$"}),
    })
    # A stop at a file names its path.
    stopped["if"] = has("file", {"type": "string"})
    stopped["then"] = has("path", {"type": "string"})
    # A stop at a board file comes before the first section that needs it.
    first_needing = {"CONFIG.RA": names[0]}
    for name, file in SECTION_FILES.items():
        first_needing.setdefault(file, name)
    stop_rules = [
        {"if": has("stopped", has("file", {"const": file})),
         "then": has("sections", lacks(section))}
        for file, section in first_needing.items()]
    # Nothing of CONFIG.RA is known after a stop there.
    stop_rules.append({
        "if": has("stopped", has("file", {"const": "CONFIG.RA"})),
        "then": {"type": "object", "properties": {"version_id": NULL}}})
    any_unavailable = has("unavailable", {"type": "object", "minProperties": 1})
    return {
        "$schema": "https://json-schema.org/draft/2020-12/schema",
        "$id": SCHEMA_ID,
        "title": f"Quillmark JSON report, format {FORMAT_VERSION}",
        "description": "The configuration of a RemoteAccess 1.0x board as written by "
                       "quillmark --json. See report-json.md. Any key added to the "
                       "document makes a new format_version.",
        "type": "object",
        "properties": {
            "generator": {"type": "string", "pattern": "^Quillmark [0-9]+\\.[0-9]{2}$"},
            "format_version": {"const": FORMAT_VERSION},
            "board": or_null({"type": "string", "maxLength": 255}),
            "board_path": or_null({"type": "string"}),
            "board_index": {"type": "integer", "minimum": 1},
            "started": {"title": "Processing Started At", **ref("stamp")},
            "ra": {"title": "RA Environment Variable", **ref("variable")},
            "raovr": {"title": "RAOVR Environment Variable", **ref("variable")},
            "ratemp": {"title": "RATEMP Environment Variable", **ref("variable")},
            "version_id": {"title": "RemoteAccess Version ID", "anyOf": [ref("version"), NULL]},
            "sections": sections_schema,
            "unavailable": unavailable,
            "stopped": {"anyOf": [stopped, NULL]},
            "exit_code": {"enum": EXIT_CODES},
            "completed": {"title": "Processing Completed At", "anyOf": [ref("stamp"), NULL]},
        },
        "required": ["generator", "format_version", "board", "board_path", "board_index",
                     "started"] + HEAD + ["sections", "unavailable", "stopped", "exit_code",
                                          "completed"],
        "additionalProperties": False,
        "allOf": unavailable_rules + stop_rules + [{
            # A complete document holds every section, each list whole; its
            # exit code is 0 unless a section is unavailable. A stopped one is
            # not completed and ends with an exit code of 1 or more.
            "if": has("stopped", NULL),
            "then": {
                "type": "object",
                "properties": {
                    "sections": {"type": "object",
                                 "properties": {name: whole.get(name, {}) for name in names},
                                 "required": names},
                    "version_id": ref("version"),
                    "completed": ref("stamp"),
                },
                "if": any_unavailable,
                "then": {"type": "object",
                         "properties": {"exit_code": {"type": "integer", "minimum": 1}}},
                "else": {"type": "object", "properties": {"exit_code": {"const": 0}}},
            },
            "else": {"type": "object",
                     "properties": {"completed": NULL,
                                    "exit_code": {"type": "integer", "minimum": 1}}},
        }],
        "$defs": {**definitions(), **whole_defs,
                  **{f"item_{name}": item_schema(name, shape, members)
                     for name, _, shape, members in sections if shape[0] != "object"}},
    }


def describe(words):
    kind, args = words[0], words[1:]
    if kind == "text":
        return f"text, at most {args[0]}"
    if kind == "item_number":
        return f"number {args[0]}–{args[1]}, the item's place"
    if kind == "area_number":
        return "number 1–200, a message area's"
    if kind in RANGES:
        low, high = RANGES[kind]
        return f"number {low}–{high}"
    if kind in CHOICES:
        words = " / ".join(f'"{w}"' for w in CHOICES[kind])
        return words + (", or null (unknown)" if kind in UNKNOWN_BYTES else "")
    return {
        "character": "one character",
        "yes_no": "true / false, or null (unknown)",
        "bit": "true / false",
        "nonzero_yes": "true / false",
        "in_use": "true / false",
        "colour": "colour, or null (unknown)",
        "event_time": "time of day",
        "flags": "flags",
        "days": "days",
        "address": "address",
        "aka_address": "address, or null (unknown)",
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
        note = f" (or null when unavailable: needs {SECTION_FILES[name]})" \
            if name in SECTION_FILES else ""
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
