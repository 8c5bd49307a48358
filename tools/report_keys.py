#!/usr/bin/env python3
"""Makes the program's header of report keys from the key table
doc/report-keys.tsv, so that each key and each section title is written
once, in the table: the sections and the renderers name them through this
header, the schema and the reference are made from the same table.

usage: report_keys.py KEYS_TSV HEADER_OUT
"""
import sys


def rows(path):
    with open(path, encoding="utf-8") as table:
        lines = [line.rstrip("\n") for line in table if not line.startswith("#")]
    header = lines[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[1:] if line]


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    table, out = sys.argv[1], sys.argv[2]
    sections = {}
    for row in rows(table):
        section = sections.setdefault(row["section"], {"title": None, "members": []})
        if row["key"] == "-":
            section["title"] = row["title"]
        else:
            section["members"].append((row["key"], row["title"]))
    text = [
        "// The report's section keys, titles and member keys, made from the key",
        "// table doc/report-keys.tsv when the program is built: each is written",
        "// once, there. Do not edit.",
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        "namespace quillmark::report_key {",
        "",
        "// A member's key and its title in the text report: its label without",
        "// the alignment and the \": \"; \"-\" for a member with no line of its own.",
        "struct KeyTitle {",
        "  std::string_view key;",
        "  std::string_view title;",
        "};",
    ]
    for name, section in sections.items():
        text += ["", f"namespace {name} {{",
                 f"inline constexpr char kSection[] = {literal(name)};",
                 f"inline constexpr char kTitle[] = {literal(' ' + section['title'])};"]
        seen = set()
        for key, _ in section["members"]:
            if key not in seen:
                seen.add(key)
                text.append(f"inline constexpr char {key}[] = {literal(key)};")
        text.append("inline constexpr KeyTitle kMembers[] = {")
        for key, title in section["members"]:
            text.append(f"    {{{key}, {literal(title)}}},")
        text += ["};", f"}}  // namespace {name}"]
    text += ["", "}  // namespace quillmark::report_key", ""]
    new = "\n".join(text)
    try:
        with open(out, encoding="utf-8") as old:
            if old.read() == new:
                return
    except FileNotFoundError:
        pass
    with open(out, "w", encoding="utf-8") as header:
        header.write(new)


if __name__ == "__main__":
    main()
