#!/usr/bin/env python3
"""Fails when a target or test that a CMakeLists.txt of the project defines is
not named in docs/architecture.md (in backticks); each test executable tst_*
is covered by the document's `tst_*`. Prints the names that are missing."""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
DEFINITIONS = re.compile(
    r"^\s*(?:add_executable|add_library|add_custom_target|texelvue_add_fuzzer|texelvue_add_test)\s*\(\s*([A-Za-z0-9_.-]+)"
    r"|^\s*add_test\s*\(\s*NAME\s+([A-Za-z0-9_.-]+)",
    re.MULTILINE,
)


def defined_names():
    names = set()
    for cmake in ROOT.rglob("CMakeLists.txt"):
        relative = cmake.relative_to(ROOT)
        if relative.parts[0].startswith("build") or relative.parts[0].startswith("."):
            continue
        for match in DEFINITIONS.finditer(cmake.read_text(encoding="utf-8")):
            name = match.group(1) or match.group(2)
            if not name.startswith("$"):
                names.add(name)
    return names


def main():
    document = (ROOT / "docs" / "architecture.md").read_text(encoding="utf-8")
    named = set(re.findall(r"`([^`\s]+)`", document))
    missing = sorted(name for name in defined_names()
                     if name not in named and not (name.startswith("tst_") and "tst_*" in named))
    for name in missing:
        print(f"docs/architecture.md does not name the target or test `{name}`")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
