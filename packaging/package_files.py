#!/usr/bin/env python3
"""Files of the Debian package that are made at build time.

  package_files.py man EXECUTABLE VERSION OUT.1.gz   the executable's --help as a manual page
  package_files.py gzip IN OUT.gz                    IN compressed the way Debian wants (-9, no
                                                     name or time stamp inside, so builds match)

The --help texts are written like a manual page: section titles in the first column, paragraphs
indented by four, an item's term by four with its text under it indented by eight.
"""
import gzip
import os
import re
import subprocess
import sys


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    # A line starting with a dot or quote would be read as a request.
    return "\\&" + text if text[:1] in (".", "'") else text


def to_roff(name, version, help_text):
    out = [f'.TH {name.upper()} 1 "" "Zolvo Lite {version}" "User Commands"']
    lines = help_text.splitlines()
    section = ""
    new_paragraph = False
    for i, line in enumerate(lines):
        following = lines[i + 1] if i + 1 < len(lines) else ""
        if not line.strip():
            new_paragraph = True
            continue
        if not line.startswith(" "):
            if section == "SYNOPSIS":
                out.append(".fi")
            section = line.strip()
            out.append(f".SH {section}")
            if section == "SYNOPSIS":
                out.append(".nf")
            new_paragraph = False
            continue
        indent = len(line) - len(line.lstrip(" "))
        text = escape(line.strip())
        if section == "NAME":
            # "name - what it is" is the whatis line.
            head, _, rest = line.strip().partition(" - ")
            out.append(f"{escape(head)} \\- {escape(rest)}")
        elif section == "SYNOPSIS":
            # Continuation lines keep their indentation.
            out.append(" " * (indent - 4) + text)
        elif indent == 4 and following.startswith("        "):
            out += [".TP", f".B {text}"]
        else:
            if new_paragraph:
                out.append(".PP")
            out.append(text)
        new_paragraph = False
    if section == "SYNOPSIS":
        out.append(".fi")
    return "\n".join(out) + "\n"


def write_gzip(data, path):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as gz:
            gz.write(data)


def main(argv):
    if len(argv) == 5 and argv[1] == "man":
        executable, version, out = argv[2], argv[3], argv[4]
        name = os.path.basename(executable)
        help_text = subprocess.run([executable, "--help"], check=True, capture_output=True,
                                   text=True).stdout
        if not re.match(r"NAME\n    \S+ - ", help_text):
            sys.exit(f"{name} --help does not start with a NAME section")
        write_gzip(to_roff(name, version, help_text).encode("utf-8"), out)
        return 0
    if len(argv) == 4 and argv[1] == "gzip":
        with open(argv[2], "rb") as source:
            write_gzip(source.read(), argv[3])
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
