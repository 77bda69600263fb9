"""Reads valgrind's XML reports and prints what they found: every memcheck
error, and every definite leak with a frame in one of the built modules
(the interpreter's own leaks at exit are counted, not listed). Exits 1 when
anything was found.

    python findings.py MODULE_DIR REPORT.xml...
"""
import os
import sys
import xml.etree.ElementTree as ElementTree


def frames(error):
    return [(frame.findtext("fn") or "?", frame.findtext("obj") or "",
             frame.findtext("file"), frame.findtext("line"))
            for frame in error.find("stack").findall("frame")]


def describe(error):
    what = error.find("xwhat")
    text = what.findtext("text") if what is not None else error.findtext("what")
    lines = [f"{error.findtext('kind')}: {text}"]
    for fn, obj, file, line in frames(error)[:24]:
        lines.append(f"    {fn} ({f'{file}:{line}' if file else obj})")
    return "\n".join(lines)


def main(module_dir, reports):
    module_dir = os.path.realpath(module_dir) + os.sep
    found, interpreter_leaks = [], 0
    for report in reports:
        for error in ElementTree.parse(report).getroot().iter("error"):
            in_modules = any(os.path.realpath(obj).startswith(module_dir)
                             for _, obj, _, _ in frames(error) if obj)
            if not error.findtext("kind").startswith("Leak_") or in_modules:
                found.append(describe(error))
            else:
                interpreter_leaks += 1
    for finding in found:
        print(finding, end="\n\n")
    print(f"valgrind: {len(found)} errors and leaks in the modules' code "
          f"({interpreter_leaks} leaks of the interpreter's own left aside)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
