"""The JSON report's two validators in strict mode: python-jsonschema
(draft 2020-12, the schema itself checked first) and ajv (strict: true),
pinned by tests/json/ajv/package-lock.json and installed with npm ci into a
scratch directory. Where node or npm is absent ajv is skipped with a message.
"""
import json
import os
import shutil
import subprocess
import tempfile

import jsonschema

AJV_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ajv")


def python_validator(schema):
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


def python_faults(validator, doc):
    return [f"schema: {list(e.path)}: {e.message[:200]}" for e in validator.iter_errors(doc)]


class Ajv:
    """ajv over many documents at once; `available` is False, with `why`,
    where node or npm is absent."""

    def __init__(self, schema_path):
        self.schema_path = schema_path
        self.node = shutil.which("node") or shutil.which("nodejs")
        npm = shutil.which("npm")
        self.available = self.node is not None and npm is not None
        self.why = "" if self.available else "node or npm is not installed: ajv is skipped"
        self.work = None
        if not self.available:
            return
        self.work = tempfile.TemporaryDirectory()
        for name in ("package.json", "package-lock.json", "validate.js"):
            shutil.copy(os.path.join(AJV_DIR, name), self.work.name)
        install = subprocess.run([npm, "ci", "--ignore-scripts", "--no-audit", "--no-fund"],
                                 cwd=self.work.name, capture_output=True, timeout=240)
        if install.returncode != 0:
            raise SystemExit("npm ci of the pinned ajv failed:\n" +
                             install.stderr.decode(errors="replace")[-2000:])

    def results(self, docs):
        """For each document: None when valid, else ajv's first errors."""
        if not self.available or not docs:
            return [None] * len(docs)
        lines = "".join(json.dumps(d, ensure_ascii=False) + "\n" for d in docs)
        run = subprocess.run([self.node, os.path.join(self.work.name, "validate.js"),
                              self.schema_path], input=lines.encode(), capture_output=True,
                             timeout=600)
        out = run.stdout.decode().splitlines()
        if run.returncode != 0 or len(out) != len(docs):
            raise SystemExit("ajv failed: " + run.stdout.decode()[:2000] +
                             run.stderr.decode(errors="replace")[:2000])
        return [None if line == "valid" else line.removeprefix("invalid ") for line in out]


def type_name(value):
    if value is None:
        return "null"
    if isinstance(value, bool):
        return "boolean"
    if isinstance(value, (int, float)):
        return "number"
    return {str: "string", list: "array", dict: "object"}[type(value)]


def key_types(value, where, types):
    """Every member's JSON type by its path, list places as []."""
    if isinstance(value, dict):
        for key, member in value.items():
            path = f"{where}.{key}"
            types.setdefault(path, set()).add(type_name(member))
            key_types(member, path, types)
    elif isinstance(value, list):
        for member in value:
            path = where + "[]"
            types.setdefault(path, set()).add(type_name(member))
            key_types(member, path, types)
    return types


def keys_of_two_types(docs):
    """The paths that hold two JSON types (null aside) across `docs`."""
    types = {}
    for doc in docs:
        key_types(doc, "", types)
    return {path: sorted(kinds) for path, kinds in types.items() if len(kinds - {"null"}) > 1}
