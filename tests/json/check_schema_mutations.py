#!/usr/bin/env python3
"""The JSON report's contract against wrong documents: each row of the table
changes one thing in a document the program wrote for the sample board and
says whether the result must still be accepted. A document is accepted when
neither the schema nor the independent check (check_json_report.py's
document_faults: section order, prefixes, numbering, column order, calendar)
finds a fault.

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

ACCEPT, REJECT = True, False
S = "sections"
MA = (S, "messages_message_areas", 0)  # area 1 of the sample board is in use
UNAVAILABLE_EVENTS = {"unavailable": {"file": "EVENTS.RA", "path": "/srv/bbs/Events.Ra",
                                      "reason": "No such file or directory"}}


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


def stopped_after(count):
    """The document of a run stopped by EVENTS.RA after `count` sections."""
    def change(doc):
        doc[S] = dict(list(doc[S].items())[:count])
        doc["stopped"] = {"file": "EVENTS.RA", "path": "/srv/bbs/Events.Ra",
                          "reason": "No such file or directory",
                          "message": "Could Not Open EVENTS.RA", "runtime_error": None}
        doc["exit_code"] = 5
        doc["completed"] = None
    return change


def resize(section, count):
    def change(doc):
        items = doc[S][section]
        while len(items) > count:
            items.pop()
        while len(items) < count:
            items.append(dict(items[-1], number=items[-1]["number"] + 1))
    return change


def duplicate_area_number(doc):
    doc[S]["messages_message_areas"][1]["number"] = 1


STOPPED = stopped_after(7)

# (what, change, accepted)
MUTATIONS = [
    ("the document as written", lambda doc: None, ACCEPT),
    ("the document stopped before the events", STOPPED, ACCEPT),
    ("the events unavailable, exit code 5", both(put(S, "events", UNAVAILABLE_EVENTS),
                                                 put("exit_code", 5)), ACCEPT),
    # A wrong type.
    ("a number as a string", put(S, "modem_setup", "comport", "2"), REJECT),
    ("a yes/no as a string", put(S, "modem_setup", "automatic_answer", "Yes"), REJECT),
    ("flags as their text", put(*MA, "read_security", "flags", "X-------"), REJECT),
    ("days as their text", put(S, "events", 0, "days", "XXXXXXX"), REJECT),
    ("an address as its text", put(S, "other_addresses", 0, "address", "2:254/100.0"), REJECT),
    ("format_version as a string", put("format_version", "3"), REJECT),
    ("format_version 2", put("format_version", 2), REJECT),
    # An extra key.
    ("an extra key at the top", put("format", 1), REJECT),
    ("an extra key in a section", put(S, "modem_setup", "comport_2", 1), REJECT),
    ("an extra key in an area", put(*MA, "area_name", "x"), REJECT),
    ("an extra section", put(S, "other_extras", {}), REJECT),
    ("a format-1 key", put(S, "modem_errorlevels", "300bps_exit", 30), REJECT),
    # A missing key.
    ("no board", drop("board"), REJECT),
    ("no board_path", drop("board_path"), REJECT),
    ("no board_index", drop("board_index"), REJECT),
    ("board_index 0", put("board_index", 0), REJECT),
    ("board_index as a string", put("board_index", "1"), REJECT),
    ("no board_path named", put("board_path", None), ACCEPT),
    ("a board_path longer than the RA line", put("board_path", "x" * 300), ACCEPT),
    ("no exit_code", drop("exit_code"), REJECT),
    ("no stopped", drop("stopped"), REJECT),
    ("no comport", drop(S, "modem_setup", "comport"), REJECT),
    ("no aka_index", drop(*MA, "aka_index"), REJECT),
    ("no number on an ALT key", drop(S, "other_alt_function_keys", 0, "number"), REJECT),
    ("a complete document without its events", drop(S, "events"), REJECT),
    ("a complete document without version_id", drop("version_id"), REJECT),
    # A known value out of range.
    ("errorlevel 300", put(S, "modem_errorlevels", "exit_300bps", 300), REJECT),
    ("security -5", put(S, "other_new_user_defaults", "security", "level", -5), REJECT),
    ("a word of 65536", put(*MA, "maximum_number_of_msgs", 65536), REJECT),
    ("an integer of 32768", put(S, "modem_setup", "modem_delay", 32768), REJECT),
    ("an integer of -32768", put(S, "modem_setup", "modem_delay", -32768), ACCEPT),
    ("a longint of 2^31", put(S, "modem_setup", "maximum_baud", 2 ** 31), REJECT),
    ("area number 0", put(*MA, "number", 0), REJECT),
    ("address number 10", put(S, "other_addresses", 9, "number", 10), REJECT),
    ("an unknown choice word", put(*MA, "type_of_mail", "Usenet"), REJECT),
    ("flag E1", put(*MA, "read_security", "flags", ["E1"]), REJECT),
    ("flag A9", put(*MA, "read_security", "flags", ["A9"]), REJECT),
    ("a flag twice", put(*MA, "read_security", "flags", ["A1", "A1"]), REJECT),
    ("flags out of column order", put(*MA, "read_security", "flags", ["B1", "A1"]), REJECT),
    ("the day Sunday", put(S, "events", 0, "days", ["Sunday"]), REJECT),
    ("days out of column order", put(S, "events", 0, "days", ["Mon", "Sun"]), REJECT),
    ("a colour whose code is not its name's",
     put(S, "other_colours", "foreground", {"colour": "Blue", "code": 2, "blinking": False}),
     REJECT),
    ("a colour code of 16",
     put(S, "other_colours", "foreground", {"colour": "Blue", "code": 16, "blinking": False}),
     REJECT),
    ("a text longer than its field", put(S, "other_system_messages", "system_name", "x" * 31),
     REJECT),
    ("a character of two", put(S, "other_system_messages", "left_bracket", "[["), REJECT),
    ("an address whose text is not its parts",
     put(S, "other_addresses", 0, "address", "text", "2:254/101.0"), REJECT),
    ("an exit code no run gives", put("exit_code", 8), REJECT),
    ("no board named", put("board", None), ACCEPT),
    ("a board longer than its line", put("board", "x" * 256), REJECT),
    # A wrong list length.
    ("199 message areas", resize("messages_message_areas", 199), REJECT),
    ("201 file areas", resize("files_file_areas", 201), REJECT),
    ("14 protocols", resize("files_external_protocols", 14), REJECT),
    ("21 events", resize("events", 21), REJECT),
    ("9 addresses", resize("other_addresses", 9), REJECT),
    ("11 ALT keys", resize("other_alt_function_keys", 11), REJECT),
    ("duplicated area numbers", duplicate_area_number, REJECT),
    # Order and stops.
    ("sections out of order", reorder_sections, REJECT),
    ("a stopped document with a gap",
     both(STOPPED, keep_sections("messages_message_areas", "messages_default_combined_settings")),
     REJECT),
    ("a stopped document with exit code 0", both(STOPPED, put("exit_code", 0)), REJECT),
    ("a stopped document completed", both(STOPPED, put("completed", "2026-12-20T23:01:24+01:00")),
     REJECT),
    ("a stopped document without its reason", both(STOPPED, drop("stopped", "reason")), REJECT),
    ("a complete document with exit code 5", put("exit_code", 5), REJECT),
    ("a complete document not completed", put("completed", None), REJECT),
    ("an unavailable section with exit code 0", put(S, "events", UNAVAILABLE_EVENTS), REJECT),
    ("a CONFIG.RA section unavailable",
     both(put(S, "modem_setup", {"unavailable": UNAVAILABLE_EVENTS["unavailable"]}),
          put("exit_code", 5)), REJECT),
    ("the events unavailable for FILES.RA",
     both(put(S, "events", {"unavailable": dict(UNAVAILABLE_EVENTS["unavailable"],
                                                file="FILES.RA")}), put("exit_code", 5)),
     REJECT),
    # Impossible dates and stamps without their offset.
    ("started 2026-13-40T25:61:61", put("started", "2026-13-40T25:61:61+01:00"), REJECT),
    ("started without its UTC offset", put("started", "2026-12-20T23:01:24"), REJECT),
    ("completed on 31 February", put("completed", "2026-02-31T10:00:00+01:00"), REJECT),
    ("started at a UTC offset of +15:00", put("started", "2026-12-20T23:01:24+15:00"), REJECT),
    ("started at UTC", put("started", "2026-12-20T23:01:24+00:00"), ACCEPT),
    # {"unknown": N} exactly where the text can show Unknown (N).
    ("unknown yes/no 2", put(S, "messages_global_options", "full_mail_check", {"unknown": 2}),
     ACCEPT),
    ("unknown yes/no 1", put(S, "messages_global_options", "full_mail_check", {"unknown": 1}),
     REJECT),
    ("unknown yes/no 256",
     put(S, "messages_global_options", "full_mail_check", {"unknown": 256}), REJECT),
    ("unknown yes/no/ask 3", put(S, "other_new_user_defaults", "use_hotkeys", {"unknown": 3}),
     ACCEPT),
    ("unknown yes/no/ask 2", put(S, "other_new_user_defaults", "use_hotkeys", {"unknown": 2}),
     REJECT),
    ("unknown mail type 3", put(*MA, "type_of_mail", {"unknown": 3}), ACCEPT),
    ("unknown message status 4", put(*MA, "messages_status", {"unknown": 4}), ACCEPT),
    ("unknown message status 3", put(*MA, "messages_status", {"unknown": 3}), REJECT),
    ("unknown multitasker 7", put(S, "other_system", "multitasker", {"unknown": 7}), ACCEPT),
    ("unknown colour 16", put(S, "other_colours", "foreground", {"unknown": 16}), ACCEPT),
    ("unknown colour 144", put(S, "other_colours", "foreground", {"unknown": 144}), ACCEPT),
    ("unknown colour 130", put(S, "other_colours", "foreground", {"unknown": 130}), REJECT),
    ("unknown AKA address 10",
     both(put(*MA, "aka_address", {"unknown": 10}), put(*MA, "aka_index", 10)), ACCEPT),
    ("unknown AKA address 9",
     both(put(*MA, "aka_address", {"unknown": 9}), put(*MA, "aka_index", 9)), REJECT),
    ("unknown forced 2", put(S, "events", 0, "forced", {"unknown": 2}), ACCEPT),
    ("unknown protocol yes/no 2",
     put(S, "files_external_protocols", 0, "batch_available", {"unknown": 2}), ACCEPT),
    ("unknown option bit", put(*MA, "allow_combined_access", {"unknown": 2}), REJECT),
    ("unknown IEMSI", put(S, "other_new_user_defaults", "allow_iemsi_sessions", {"unknown": 2}),
     REJECT),
    ("unknown user names", put(*MA, "user_names", {"unknown": 3}), REJECT),
    ("unknown protocol status",
     put(S, "files_internal_protocols", "xmodem", {"unknown": 3}), REJECT),
    ("unknown event status", put(S, "events", 0, "status", {"unknown": 3}), REJECT),
    ("unknown log style", put(S, "other_system", "log_style", {"unknown": 2}), REJECT),
    ("unknown number", put(S, "modem_setup", "comport", {"unknown": 2}), REJECT),
    ("unknown text", put(*MA, "name", {"unknown": 2}), REJECT),
    ("unknown flags", put(*MA, "read_security", "flags", {"unknown": 2}), REJECT),
    ("unknown with another member", put(S, "messages_global_options", "full_mail_check",
                                        {"unknown": 2, "text": "Unknown (2)"}), REJECT),
]


def main(argv):
    binary, schema_path, board = argv
    schema = json.load(open(schema_path, encoding="utf-8"))
    failures = []
    if f"format-{3}" not in schema.get("$id", ""):
        failures.append(f"the schema's $id {schema.get('$id')!r} does not carry format 3")
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([binary, "--json", "-o", "-"], cwd=work, capture_output=True,
                             env={"RA": board, "PATH": "/usr/bin:/bin"}, timeout=60)
    if run.returncode != 0:
        print(f"the program ended with {run.returncode}")
        return 1
    written = json.loads(run.stdout)
    if len(section_order(schema)) != len(written[S]):
        failures.append("the sample board's document does not hold every section")
    for what, change, accepted in MUTATIONS:
        doc = copy.deepcopy(written)
        change(doc)
        faults = document_faults(doc, schema)
        if accepted and faults:
            failures.append(f"{what}: rejected: {faults[:2]}")
        elif not accepted and not faults:
            failures.append(f"{what}: accepted")
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} of {len(MUTATIONS)} rows fail")
        return 1
    print(f"all {len(MUTATIONS)} rows as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
