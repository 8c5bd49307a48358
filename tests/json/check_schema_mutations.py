#!/usr/bin/env python3
"""The JSON report's contract against wrong documents: each row of the table
changes one thing in a document the program wrote for the sample board and
says whether the result must still be accepted, and by whom it must not:

  ACCEPT     both validators and the independent check accept it;
  REJECT     the schema says so: python-jsonschema and ajv, each in strict
             mode, both reject it (and so does the check, which runs the
             schema too);
  CHECK      only what a schema cannot say (order, calendar, agreement of
             values): check_json_report.py's document_faults rejects it.

usage: check_schema_mutations.py QUILLMARK SCHEMA SAMPLE_BOARD
"""
import copy
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_json_report import document_faults, section_order  # noqa: E402
from validators import Ajv, python_faults, python_validator  # noqa: E402

ACCEPT, REJECT, CHECK = "accept", "reject", "check"
S = "sections"
MA = (S, "messages_message_areas", 0)  # area 1 of the sample board is in use
EVENTS_GONE = {"file": "EVENTS.RA", "path": "/srv/bbs/EVENTS.RA",
               "reason": "No such file or directory"}


def put(*path_and_value):
    *path, value = path_and_value

    def change(doc):
        node = doc
        for step in path[:-1]:
            node = node[step]
        node[path[-1]] = copy.deepcopy(value)
    return change


def drop(*path):
    def change(doc):
        node = doc
        for step in path[:-1]:
            node = node[step]
        del node[path[-1]]
    return change


def both(*changes):
    def change(doc):
        for one in changes:
            one(doc)
    return change


def reorder_sections(doc):
    names = list(doc[S])
    names[1], names[2] = names[2], names[1]
    doc[S] = {name: doc[S][name] for name in names}


def keep_sections(*names):
    def change(doc):
        doc[S] = {name: doc[S][name] for name in names}
    return change


def stopped(count, file="EVENTS.RA", exit_code=5):
    """The document of a run stopped after `count` sections."""
    def change(doc):
        doc[S] = dict(list(doc[S].items())[:count])
        doc["stopped"] = {"file": file, "path": None if file is None else "/srv/bbs/" + file,
                          "reason": "No such file or directory" if file else "interrupted",
                          "message": None, "runtime_error": None}
        doc["exit_code"] = exit_code
        doc["completed"] = None
    return change


def cut(section, count):
    def change(doc):
        del doc[S][section][count:]
    return change


def resize(section, count):
    def change(doc):
        items = doc[S][section]
        while len(items) > count:
            items.pop()
        while len(items) < count:
            items.append(dict(items[-1], number=items[-1]["number"] + 1))
    return change


def swap_items(section, a, b):
    def change(doc):
        items = doc[S][section]
        items[a], items[b] = items[b], items[a]
    return change


def unavailable(*names):
    def change(doc):
        for name in names:
            doc[S][name] = None
            file = "MESSAGES.RA" if name.startswith("messages") else "EVENTS.RA"
            doc["unavailable"][name] = dict(EVENTS_GONE, file=file, path="/srv/bbs/" + file)
        doc["exit_code"] = 5
    return change


def no_word(section, key, byte, *place):
    """A member whose stored byte has no word: null, the byte in unknown."""
    def change(doc):
        holder = doc[S][section]
        for step in place:
            holder = holder[step]
        holder[key] = None
        holder.setdefault("unknown", {})[key] = byte
    return change


STOPPED = stopped(7)
CONFIG_STOP = both(stopped(0, "CONFIG.RA", 3), put("ra", None), put("raovr", None),
                   put("ratemp", None), put("version_id", None))
INTERRUPTED = stopped(7, None, 255)
FG = (S, "other_colours", "foreground")

# (what, change, who must reject it)
MUTATIONS = [
    ("the document as written", lambda doc: None, ACCEPT),
    ("the document stopped before the events", STOPPED, ACCEPT),
    ("the events unavailable, exit code 5", unavailable("events"), ACCEPT),
    ("both MESSAGES.RA sections unavailable",
     unavailable("messages_message_areas", "messages_default_combined_settings"), ACCEPT),
    # The head, the identity and the generator.
    ("format_version as a string", put("format_version", "3"), REJECT),
    ("format_version 2", put("format_version", 2), REJECT),
    ("the generator of another version", put("generator", "Quillmark 1.01"), ACCEPT),
    ("the generator without its version", put("generator", "Quillmark"), REJECT),
    ("the generator in lower case", put("generator", "quillmark 1.00"), REJECT),
    ("no board", drop("board"), REJECT),
    ("no board named", put("board", None), ACCEPT),
    ("a board longer than its line", put("board", "x" * 256), REJECT),
    ("no board_path", drop("board_path"), REJECT),
    ("no board_path named", put("board_path", None), ACCEPT),
    ("a board_path longer than the RA line", put("board_path", "x" * 300), ACCEPT),
    ("no board_index", drop("board_index"), REJECT),
    ("board_index 0", put("board_index", 0), REJECT),
    ("board_index as a string", put("board_index", "1"), REJECT),
    ("RA not set", put("ra", None), ACCEPT),
    ("an RA value longer than its line", put("ra", "x" * 300), ACCEPT),
    ("no ra", drop("ra"), REJECT),
    ("a complete document without version_id", put("version_id", None), REJECT),
    ("a complete document with no version_id member", drop("version_id"), REJECT),
    # A wrong type.
    ("a number as a string", put(S, "modem_setup", "comport", "2"), REJECT),
    ("a yes/no as a string", put(S, "modem_setup", "automatic_answer", "Yes"), REJECT),
    ("flags as their text", put(*MA, "read_security", "flags", "X-------"), REJECT),
    ("days as their text", put(S, "events", 0, "days", "XXXXXXX"), REJECT),
    ("an address as its text", put(S, "other_addresses", 0, "address", "2:254/100.0"), REJECT),
    ("an event time as its text", put(S, "events", 0, "time", "03:00"), REJECT),
    ("a format-2 unknown object", put(*FG, {"unknown": 200}), REJECT),
    ("an unavailable section in the format-2 shape",
     both(unavailable("events"), put(S, "events", {"unavailable": EVENTS_GONE})), REJECT),
    # An extra key: any new key is a new format.
    ("an extra key at the top", put("format", 1), REJECT),
    ("an extra key in a section", put(S, "modem_setup", "comport_2", 1), REJECT),
    ("an extra key in an area", put(*MA, "area_name", "x"), REJECT),
    ("an extra section", put(S, "other_extras", {}), REJECT),
    ("a format-1 key", put(S, "modem_errorlevels", "300bps_exit", 30), REJECT),
    ("a format-2 key", put(S, "modem_setup", "connect_19k", "x"), REJECT),
    ("a format-2 colour key", put(S, "other_colours", "cr_prompt_fore", None), REJECT),
    ("a format-2 default combined member",
     put(S, "messages_default_combined_settings", 0, "number", 1), REJECT),
    # A missing key.
    ("no exit_code", drop("exit_code"), REJECT),
    ("no stopped", drop("stopped"), REJECT),
    ("no unavailable", drop("unavailable"), REJECT),
    ("no comport", drop(S, "modem_setup", "comport"), REJECT),
    ("no aka_index", drop(*MA, "aka_index"), REJECT),
    ("no in_use on a protocol", drop(S, "files_external_protocols", 0, "in_use"), REJECT),
    ("no number on an ALT key", drop(S, "other_alt_function_keys", 0, "number"), REJECT),
    ("a complete document without its events", drop(S, "events"), REJECT),
    # A known value out of range.
    ("errorlevel 300", put(S, "modem_errorlevels", "exit_300bps", 300), REJECT),
    ("security -5", put(S, "other_new_user_defaults", "security", "level", -5), REJECT),
    ("a word of 65536", put(*MA, "maximum_number_of_msgs", 65536), REJECT),
    ("an integer of 32768", put(S, "modem_setup", "modem_delay", 32768), REJECT),
    ("an integer of -32768", put(S, "modem_setup", "modem_delay", -32768), ACCEPT),
    ("a longint of 2^31", put(S, "modem_setup", "maximum_baud", 2 ** 31), REJECT),
    ("an unknown choice word", put(*MA, "type_of_mail", "Usenet"), REJECT),
    ("flag E1", put(*MA, "read_security", "flags", ["E1"]), REJECT),
    ("flag A9", put(*MA, "read_security", "flags", ["A9"]), REJECT),
    ("a flag twice", put(*MA, "read_security", "flags", ["A1", "A1"]), REJECT),
    ("flags out of column order", put(*MA, "read_security", "flags", ["B1", "A1"]), CHECK),
    ("the day Sunday", put(S, "events", 0, "days", ["Sunday"]), REJECT),
    ("days out of column order", put(S, "events", 0, "days", ["Mon", "Sun"]), CHECK),
    ("a colour whose code is not its name's",
     put(*FG, {"colour": "Blue", "code": 2, "rgb": "#00AA00", "blinking": False}), REJECT),
    ("a colour whose rgb is not its code's",
     put(*FG, {"colour": "Blue", "code": 1, "rgb": "#0000FF", "blinking": False}), REJECT),
    ("a colour without its rgb", put(*FG, {"colour": "Blue", "code": 1, "blinking": False}),
     REJECT),
    ("a colour code of 16",
     put(*FG, {"colour": "Blue", "code": 16, "rgb": "#0000AA", "blinking": False}), REJECT),
    ("a text longer than its field", put(S, "other_system_messages", "system_name", "x" * 31),
     REJECT),
    ("a character of two", put(S, "other_system_messages", "left_bracket", "[["), REJECT),
    ("an address whose text is not its parts",
     put(S, "other_addresses", 0, "address", "text", "2:254/101.0"), CHECK),
    ("an aka_address that is not its aka_index's", put(*MA, "aka_index", 1), CHECK),
    ("an exit code no run gives", put("exit_code", 8), REJECT),
    # Event times.
    ("an event time of hour 25",
     put(S, "events", 0, "time", {"text": "25:00", "hour": 25, "minute": 0}), REJECT),
    ("an event time with an hour and no minute",
     put(S, "events", 0, "time", {"text": "03:00", "hour": 3, "minute": None}), REJECT),
    ("an event time that is no time of day",
     put(S, "events", 0, "time", {"text": "3:0", "hour": None, "minute": None}), ACCEPT),
    ("an event time whose hour is not its text's",
     put(S, "events", 0, "time", {"text": "03:00", "hour": 4, "minute": 0}), CHECK),
    ("an event time as a time that does not read as one",
     put(S, "events", 0, "time", {"text": "3:0", "hour": 3, "minute": 0}), CHECK),
    # in_use of protocols and events.
    ("a protocol in use without a name", put(S, "files_external_protocols", 0, "name", ""),
     REJECT),
    ("a protocol not in use with a name",
     put(S, "files_external_protocols", 0, "in_use", False), REJECT),
    ("an event in use that is deleted", put(S, "events", 0, "status", "Deleted"), REJECT),
    ("an event deleted and in use",
     both(put(S, "events", 0, "status", "Deleted"), put(S, "events", 0, "in_use", False)), ACCEPT),
    # List item numbers pinned, in order; lengths.
    ("area number 0", put(*MA, "number", 0), REJECT),
    ("area 1 numbered 2", put(*MA, "number", 2), REJECT),
    ("two areas swapped", swap_items("messages_message_areas", 0, 1), REJECT),
    ("two events swapped", swap_items("events", 0, 1), REJECT),
    ("address number 10", put(S, "other_addresses", 9, "number", 10), REJECT),
    ("ALT key 1 numbered 0", put(S, "other_alt_function_keys", 0, "number", 0), REJECT),
    ("protocol 15 numbered 16", put(S, "files_external_protocols", 14, "number", 16), REJECT),
    ("199 message areas", resize("messages_message_areas", 199), REJECT),
    ("201 file areas", resize("files_file_areas", 201), REJECT),
    ("14 protocols", resize("files_external_protocols", 14), REJECT),
    ("21 events", resize("events", 21), REJECT),
    ("9 addresses", resize("other_addresses", 9), REJECT),
    ("11 ALT keys", resize("other_alt_function_keys", 11), REJECT),
    ("default combined area 201", put(S, "messages_default_combined_settings", 0, "area", 201),
     REJECT),
    ("default combined areas out of order",
     swap_items("messages_default_combined_settings", 0, 1), CHECK),
    # Bytes with no word: null, the byte in the holding object's unknown.
    ("a yes/no of byte 2", no_word("messages_global_options", "full_mail_check", 2), ACCEPT),
    ("a yes/no of byte 1 as unknown",
     no_word("messages_global_options", "full_mail_check", 1), REJECT),
    ("a yes/no of byte 256", no_word("messages_global_options", "full_mail_check", 256),
     REJECT),
    ("a yes/no/ask of byte 3", no_word("other_new_user_defaults", "use_hotkeys", 3), ACCEPT),
    ("a yes/no/ask of byte 2 as unknown",
     no_word("other_new_user_defaults", "use_hotkeys", 2), REJECT),
    ("a mail type of byte 3", no_word("messages_message_areas", "type_of_mail", 3, 0), ACCEPT),
    ("a message status of byte 3 as unknown",
     no_word("messages_message_areas", "messages_status", 3, 0), REJECT),
    ("a multitasker of byte 7", no_word("other_system", "multitasker", 7), ACCEPT),
    ("a colour of byte 16", no_word("other_colours", "foreground", 16), ACCEPT),
    ("a colour of byte 144", no_word("other_colours", "foreground", 144), ACCEPT),
    ("a colour of byte 130 as unknown", no_word("other_colours", "foreground", 130), REJECT),
    ("an AKA index of 10",
     both(no_word("messages_message_areas", "aka_address", 10, 0), put(*MA, "aka_index", 10)),
     ACCEPT),
    ("an AKA index of 9 as unknown",
     both(no_word("messages_message_areas", "aka_address", 9, 0), put(*MA, "aka_index", 9)),
     REJECT),
    ("a forced of byte 2", no_word("events", "forced", 2, 0), ACCEPT),
    ("a protocol yes/no of byte 2", no_word("files_external_protocols", "batch_available", 2, 0),
     ACCEPT),
    ("null without its byte in unknown", put(S, "messages_global_options", "full_mail_check",
                                             None), REJECT),
    ("a byte in unknown beside a value",
     put(S, "messages_global_options", "unknown", {"full_mail_check": 2}), REJECT),
    ("an empty unknown", put(S, "messages_global_options", "unknown", {}), REJECT),
    ("unknown for an option bit", no_word("messages_message_areas", "allow_combined_access", 2, 0),
     REJECT),
    ("unknown for IEMSI", no_word("other_new_user_defaults", "allow_iemsi_sessions", 2), REJECT),
    ("unknown for user names", no_word("messages_message_areas", "user_names", 3, 0), REJECT),
    ("unknown for a protocol status", no_word("files_internal_protocols", "xmodem", 3), REJECT),
    ("unknown for an event status", no_word("events", "status", 3, 0), REJECT),
    ("unknown for a log style", no_word("other_system", "log_style", 2), REJECT),
    ("unknown for a number", no_word("modem_setup", "comport", 2), REJECT),
    ("unknown for a text", no_word("messages_message_areas", "name", 2, 0), REJECT),
    ("unknown at the top", put("unknown", {"ra": 1}), REJECT),
    # Unavailable sections.
    ("a null section without its reason", put(S, "events", None), REJECT),
    ("a reason without its null section",
     both(put("unavailable", {"events": EVENTS_GONE}), put("exit_code", 5)), REJECT),
    ("an unavailable section with exit code 0", both(unavailable("events"), put("exit_code", 0)),
     REJECT),
    ("a CONFIG.RA section null", both(put(S, "modem_setup", None), put("exit_code", 5)), REJECT),
    ("the events unavailable for FILES.RA",
     both(unavailable("events"), put("unavailable", "events", "file", "FILES.RA")), REJECT),
    ("one MESSAGES.RA section unavailable, the other listed",
     unavailable("messages_message_areas"), REJECT),
    ("an unavailable reason without a path",
     both(unavailable("events"), drop("unavailable", "events", "path")), REJECT),
    # Stops.
    ("sections out of order", reorder_sections, CHECK),
    ("a stopped document with a gap",
     both(STOPPED, keep_sections("messages_message_areas", "messages_default_combined_settings")),
     REJECT),
    ("a stopped document with exit code 0", both(STOPPED, put("exit_code", 0)), REJECT),
    ("a stopped document completed", both(STOPPED, put("completed", "2026-12-20T23:01:24+01:00")),
     REJECT),
    ("a stopped document without its reason", both(STOPPED, drop("stopped", "reason")), REJECT),
    ("a stop at a file that is no board file", both(STOPPED, put("stopped", "file", "FOO.RA")),
     REJECT),
    ("a stop at a file without its path", both(STOPPED, put("stopped", "path", None)), REJECT),
    ("a stop at no file, with no path", INTERRUPTED, ACCEPT),
    ("a stop at EVENTS.RA after the events",
     both(stopped(8), put("stopped", "file", "EVENTS.RA")), REJECT),
    ("a stop at FILES.RA after the file areas", stopped(4, "FILES.RA", 6), REJECT),
    ("a stop at FILES.RA before the file areas", stopped(3, "FILES.RA", 6), ACCEPT),
    ("a stop at CONFIG.RA", CONFIG_STOP, ACCEPT),
    ("a stop at CONFIG.RA with sections",
     both(stopped(1, "CONFIG.RA", 3), put("version_id", None)), REJECT),
    ("a stop at CONFIG.RA with its version", both(CONFIG_STOP, put("version_id", "1.0")), REJECT),
    ("a stop at CONFIG.RA without the head's members", both(CONFIG_STOP, drop("ra")), REJECT),
    ("the last section of a stop cut short",
     both(INTERRUPTED, cut("files_external_protocols", 3)), ACCEPT),
    ("the last section of a stop empty", both(INTERRUPTED, cut("files_external_protocols", 0)),
     ACCEPT),
    ("a section cut short before the last", both(INTERRUPTED, cut("files_file_areas", 3)),
     REJECT),
    ("the last section of a stop, an object, cut short",
     both(stopped(9, None, 255), drop(S, "modem_setup", "send_break_to_clear"),
          drop(S, "modem_setup", "outbound_buffer_size")), ACCEPT),
    ("an object cut short before the last section",
     both(INTERRUPTED, drop(S, "messages_global_options", "reply_header")), REJECT),
    ("a complete document with an object cut short",
     drop(S, "environment_system_settings", "dos_version"), REJECT),
    ("a cut list numbered wrong",
     both(INTERRUPTED, cut("files_external_protocols", 3),
          put(S, "files_external_protocols", 2, "number", 5)), CHECK),
    ("the out-of-memory stop", both(stopped(7, None, 203), put("stopped", "reason",
                                                               "out of memory")), ACCEPT),
    ("a complete document with exit code 5", put("exit_code", 5), REJECT),
    ("a complete document not completed", put("completed", None), REJECT),
    ("a complete document with a list cut short", cut("events", 19), REJECT),
    # Stamps: RFC 3339, an offset of whole minutes under a day, or Z.
    ("started 2026-13-40T25:61:61", put("started", "2026-13-40T25:61:61+01:00"), REJECT),
    ("started without its UTC offset", put("started", "2026-12-20T23:01:24"), REJECT),
    ("completed on 31 February", put("completed", "2026-02-31T10:00:00+01:00"), CHECK),
    ("started at a UTC offset of +15:00", put("started", "2026-12-20T23:01:24+15:00"), ACCEPT),
    ("started at a UTC offset of -20:00", put("started", "2026-12-20T23:01:24-20:00"), ACCEPT),
    ("started at a UTC offset of +23:59", put("started", "2026-12-20T23:01:24+23:59"), ACCEPT),
    ("started at a UTC offset of +24:00", put("started", "2026-12-20T23:01:24+24:00"), REJECT),
    ("started at an offset with seconds", put("started", "2026-12-20T23:01:24+01:30:15"), REJECT),
    ("started in UTC with Z", put("started", "2026-12-20T23:01:24Z"), ACCEPT),
    ("started at UTC", put("started", "2026-12-20T23:01:24+00:00"), ACCEPT),
]


def main(argv):
    binary, schema_path, board = argv
    schema = json.load(open(schema_path, encoding="utf-8"))
    failures = []
    if f"format-{3}" not in schema.get("$id", ""):
        failures.append(f"the schema's $id {schema.get('$id')!r} does not carry format 3")
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([binary, "--json", "-o", "-", board], cwd=work, capture_output=True,
                             env={"PATH": "/usr/bin:/bin"}, timeout=60)
    if run.returncode != 0:
        print(f"the program ended with {run.returncode}")
        return 1
    written = json.loads(run.stdout)
    if len(section_order(schema)) != len(written[S]):
        failures.append("the sample board's document does not hold every section")
    validator = python_validator(schema)
    ajv = Ajv(schema_path)
    if not ajv.available:
        print(f"SKIPPED in part: {ajv.why}")
    # The example document that ships beside the schema is valid too.
    example_path = os.path.join(os.path.dirname(os.path.abspath(schema_path)),
                                "report-example.json")
    with open(example_path, encoding="utf-8") as example_file:
        example = json.load(example_file)
    example_faults = document_faults(example, schema)
    if example_faults or ajv.results([example])[0] is not None:
        failures.append(f"the example document is not valid: {example_faults[:3]}")
    docs = []
    for what, change, _ in MUTATIONS:
        doc = copy.deepcopy(written)
        change(doc)
        docs.append(doc)
    for (what, _, who), doc, ajv_error in zip(MUTATIONS, docs, ajv.results(docs)):
        schema_faults = python_faults(validator, doc)
        faults = document_faults(doc, schema)
        ajv_rejects = ajv_error is not None
        if who == ACCEPT:
            if faults or ajv_rejects:
                failures.append(f"{what}: rejected: {faults[:2]} {ajv_error or ''}")
        elif who == REJECT:
            if not schema_faults:
                failures.append(f"{what}: accepted by python-jsonschema")
            if ajv.available and not ajv_rejects:
                failures.append(f"{what}: accepted by ajv")
        elif not faults:
            failures.append(f"{what}: accepted by the check")
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} failures in {len(MUTATIONS)} rows")
        return 1
    print(f"all {len(MUTATIONS)} rows as expected" + ("" if ajv.available else " (without ajv)"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
