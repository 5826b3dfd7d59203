#!/usr/bin/env python3
"""Source checks the compiler does not make.

1. A std::filesystem call that throws (the overloads without a std::error_code) ends the program on
   a file name it cannot handle; every call outside a try block must use the error-code form.
2. Two different types of one name in namespace hy are linked into one program without a word (the
   one-definition rule is not checked across files); every type is defined once.
3. The ephemeris library is called only through the calculation layer's wrappers
   (halcyra/calc/library_calls.cpp), which start each call from a clean vector state: a direct call
   made after the program has drawn runs several times slower. Tests and benchmarks are held to it
   too: a benchmark's bare library calls go through the wrappers, so that they are timed in the
   state the program's own calls run in.

Prints each finding and exits 1 when there is one.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["halcyra", "platform", "plattera", "listorel", "cyclorin"]

# Calls whose path-taking overloads throw; the status-taking ones (exists(st), is_directory(st)) do not.
THROWING = ("exists is_directory is_regular_file is_symlink is_empty file_size create_directories "
            "create_directory remove remove_all rename copy copy_file last_write_time directory_iterator "
            "recursive_directory_iterator status symlink_status canonical weakly_canonical absolute "
            "permissions resize_file space temp_directory_path current_path equivalent read_symlink "
            "relative proximate hard_link_count").split()
CALL = re.compile(r"\b(?:std::filesystem|fs)::(" + "|".join(THROWING) + r")\s*\(")
STATUS_VAR = re.compile(r"\b(?:file_status|auto)\s+(\w+)\s*=\s*[^;]*status\(")
LIBRARY_CALL = re.compile(r"\bswe_\w+\s*\(")
# The wrappers themselves, and the benchmark that calls the library directly to show what they save.
LIBRARY_DIRECT = {os.path.join("halcyra", "calc", "library_calls.cpp"), os.path.join("bench", "library_call_state_bench.cpp")}
TYPE_DEF = re.compile(r"^(?:struct|class)\s+(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{", re.M)


def sources(with_tests=False):
    for folder in FOLDERS:
        base = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                if with_tests or (not name.endswith("_test.cpp") and "/fuzz" not in dirpath):
                    yield os.path.join(dirpath, name)


def arguments(text, start):
    """The text between the call's parentheses (start is just after the opening one)."""
    depth, i = 1, start
    while i < len(text) and depth:
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        i += 1
    return text[start:i - 1]


def in_try_block(text, pos):
    """Whether pos lies inside a try { ... } block (a rough brace count back to the nearest try)."""
    for m in re.finditer(r"\btry\s*\{", text[:pos]):
        depth = 0
        for ch in text[m.end() - 1:pos]:
            depth += {"{": 1, "}": -1}.get(ch, 0)
        if depth > 0:
            return True
    return False


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", lambda m: " " * len(m.group(0)), text)


def main():
    findings = []
    definitions = {}
    for path in sources():
        with open(path, encoding="utf-8", errors="replace") as f:
            text = strip_comments(f.read())
        rel = os.path.relpath(path, ROOT)
        error_codes = set(re.findall(r"\berror_code\s+(\w+)", text))
        statuses = set(STATUS_VAR.findall(text)) | set(re.findall(r"\bfile_status\s+(\w+)", text))
        for m in CALL.finditer(text):
            args = arguments(text, m.end())
            names = set(re.findall(r"\b\w+\b", args))
            if not args.strip():
                continue  # an end iterator or the current folder's query: nothing to throw on
            if names & error_codes or "error_code" in args or ".status(" in args:
                continue
            if args.strip() in statuses or re.fullmatch(r"\s*\w+\s*", args) and args.strip() in statuses:
                continue
            if in_try_block(text, m.start()):
                continue
            line = text.count("\n", 0, m.start()) + 1
            findings.append(f"{rel}:{line}: std::filesystem::{m.group(1)} without a std::error_code throws")
        if rel.endswith(".h"):
            # Only types at namespace level: indentation 0 in the header.
            for m in TYPE_DEF.finditer(text):
                definitions.setdefault(m.group(1), []).append(rel)
    for path in list(sources(with_tests=True)) + [os.path.join(ROOT, "bench", n) for n in os.listdir(os.path.join(ROOT, "bench"))]:
        if not path.endswith((".cpp", ".h")):
            continue
        rel = os.path.relpath(path, ROOT)
        if rel in LIBRARY_DIRECT:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = strip_comments(f.read())
        for m in LIBRARY_CALL.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            findings.append(f"{rel}:{line}: {m.group(0)[:-1].strip()} called directly; call it through hy::swe")
    for name, files in sorted(definitions.items()):
        if len(set(files)) > 1:
            findings.append(f"type {name} is defined in {len(set(files))} headers: {', '.join(sorted(set(files)))}")
    for f in findings:
        print(f)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
