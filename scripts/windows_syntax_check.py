#!/usr/bin/env python3
"""Compiles every program source for the Windows target with the mingw-w64 cross compiler,
syntax only, so Windows-only code (DPAPI, the PowerShell spooler road) cannot rot unnoticed.

The Linux build's compile commands are the base: same sources, include folders, generated
headers and defines, with the compiler swapped and the settings a Windows Qt build adds.
Qt's headers from the Linux packages are enough for a syntax check: Q_OS_WIN follows the
compiler's _WIN32, and nothing here is linked.

Usage: windows_syntax_check.py BUILD_DIR FOLDER... (folders relative to the source tree)
"""

import json
import os
import shlex
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

COMPILERS = ["x86_64-w64-mingw32-g++-posix", "x86_64-w64-mingw32-g++"]

# What a Windows Qt build and its CMake package add on top of the compiler's own _WIN32.
WINDOWS_DEFINES = [
    "-DUNICODE",
    "-D_UNICODE",
    "-DWIN32",
    "-DMINGW_HAS_SECURE_API=1",
    # qversiontagging.h emits ELF-only symbol references.
    "-DQT_NO_VERSION_TAGGING",
]

# Linux-only or output-related options that mean nothing to a syntax-only Windows compile.
DROPPED = {"-fPIC", "-fPIE", "-rdynamic", "-pthread"}
DROPPED_WITH_VALUE = {"-o", "-c", "-MF", "-MT", "-MQ"}


def windows_arguments(arguments):
    out = []
    skip = False
    for arg in arguments[1:]:
        if skip:
            skip = False
            continue
        if arg in DROPPED_WITH_VALUE:
            skip = True
            continue
        if arg in DROPPED or arg in ("-MD", "-MMD"):
            continue
        out.append(arg.replace("/mkspecs/linux-g++", "/mkspecs/win32-g++"))
    return out


# Third-party headers a Windows build gets from its own copies of these libraries. Only these are
# borrowed from the Linux system, never glibc's, so a Linux-only include still fails.
LIBRARY_HEADERS = ["sqlite3.h", "sqlite3ext.h", "zlib.h", "zconf.h", "unicode", "openssl"]
ARCH_HEADERS = "/usr/include/x86_64-linux-gnu"


def library_shim(build_dir):
    shim = os.path.join(build_dir, "windows-check", "include")
    os.makedirs(shim, exist_ok=True)
    for name in LIBRARY_HEADERS:
        source = os.path.join("/usr/include", name)
        target = os.path.join(shim, name)
        if not os.path.exists(source) or os.path.lexists(target):
            continue
        if name == "openssl":
            # OpenSSL keeps its configuration headers in the multiarch folder.
            os.makedirs(target)
            for folder in (source, os.path.join(ARCH_HEADERS, name)):
                for header in os.listdir(folder) if os.path.isdir(folder) else []:
                    if not os.path.lexists(os.path.join(target, header)):
                        os.symlink(os.path.join(folder, header), os.path.join(target, header))
        else:
            os.symlink(source, target)
    return shim


def tracked_sources(source_dir, folders):
    listed = subprocess.run(
        ["git", "-C", source_dir, "ls-files", "--", *[f"{f}/*.cpp" for f in folders]],
        check=True, capture_output=True, text=True).stdout.split()
    return [os.path.join(source_dir, f) for f in listed]


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir = os.path.abspath(sys.argv[1])
    folders = sys.argv[2:]
    source_dir = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True,
                                capture_output=True, text=True).stdout.strip()

    compiler = next((c for c in COMPILERS if shutil.which(c)), None)
    if compiler is None:
        print("windows check: no mingw-w64 cross compiler (scripts/setup installs it)", file=sys.stderr)
        return 1

    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    by_file = {}
    by_folder = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        by_file[path] = (entry["directory"], arguments)
        by_folder.setdefault(os.path.dirname(path), (entry["directory"], arguments))

    shim = library_shim(build_dir)
    jobs = []
    for source in tracked_sources(source_dir, folders):
        real = os.path.realpath(source)
        known = by_file.get(real)
        if known is None:
            # A Windows-only file the Linux build leaves out: borrow a neighbour's settings.
            known = next((by_folder[d] for d in (os.path.dirname(real), os.path.dirname(os.path.dirname(real)))
                          if d in by_folder), None)
        if known is None:
            print(f"windows check: no compile command to borrow for {source}", file=sys.stderr)
            return 1
        directory, arguments = known
        command = [compiler, "-fsyntax-only", *WINDOWS_DEFINES, *windows_arguments(arguments),
                   "-idirafter", shim, real]
        jobs.append((os.path.relpath(real, source_dir), directory, command))

    def run(job):
        name, directory, command = job
        done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        return name, done.returncode, done.stdout + done.stderr

    started = time.monotonic()
    failed = []
    workers = int(os.environ.get("ZOLVO_CHECK_JOBS", "2"))
    with ThreadPoolExecutor(max_workers=workers) as pool:
        for name, code, output in pool.map(run, jobs):
            if code != 0:
                failed.append(name)
                sys.stderr.write(output)
    seconds = time.monotonic() - started
    if failed:
        print(f"windows check: {len(failed)} of {len(jobs)} files fail for the Windows target: "
              + ", ".join(failed), file=sys.stderr)
        return 1
    print(f"windows check: {len(jobs)} files compile for the Windows target ({seconds:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
