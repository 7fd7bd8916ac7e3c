#!/usr/bin/env python3
"""The Debian package as a café would install it, checked without installing it.

usage: deb_test.py BUILD_DIR SOURCE_DIR

Packs this build with CPack, unpacks the .deb with dpkg-deb -x into a temporary root and checks:
the files a desktop needs are there; no executable carries an RPATH and no file names the source
or build folder; --help and --version answer; everything the executables load (the libraries ldd
lists, the plugins a running program has mapped, the QML modules its screens import) comes from a
package the Depends field pulls in; the unpacked program loads every screen (--self-check) and
starts headless on a fresh data folder to its first screen and stops cleanly on SIGTERM; lintian
reports no error and no warning.
The package's size and the start-up times are printed, not judged.
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

FAILURES = []
FIRST_SCREEN = "step: UI event loop entered"
PROGRAMS = ["zolvo-lite", "zolvo-db", "zolvo-printer"]


def fail(message):
    FAILURES.append(message)
    print(f"FAIL: {message}", flush=True)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def clean_environment(work):
    """An environment with nothing of this build in it: a user's fresh home, no Qt paths."""
    home = os.path.join(work, "home")
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("QT_", "QML", "LD_", "APPDATA", "XDG_", "ZOLVO_"))}
    env.update({
        "HOME": home,
        "XDG_DATA_HOME": os.path.join(home, ".local/share"),
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_RUNTIME_DIR": os.path.join(work, "runtime"),
        "QT_QPA_PLATFORM": "offscreen",
        "LC_ALL": "C.UTF-8",
    })
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    return env


def build_package(build, out):
    result = run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
    debs = glob.glob(os.path.join(out, "*.deb"))
    if result.returncode != 0 or len(debs) != 1:
        print(result.stdout, result.stderr)
        sys.exit("cpack did not make one .deb")
    return debs[0]


def check_files(root, source, build):
    wanted = [f"usr/bin/{p}" for p in PROGRAMS] + [f"usr/share/man/man1/{p}.1.gz" for p in PROGRAMS] + [
        "usr/share/applications/zolvo-lite.desktop",
        "usr/share/icons/hicolor/scalable/apps/zolvo-lite.svg",
        "usr/share/icons/hicolor/48x48/apps/zolvo-lite.png",
        "usr/share/icons/hicolor/256x256/apps/zolvo-lite.png",
        "usr/share/doc/zolvo-lite/copyright",
        "usr/share/doc/zolvo-lite/changelog.gz",
    ]
    for path in wanted:
        if not os.path.isfile(os.path.join(root, path)):
            fail(f"the package has no {path}")
    desktop = open(os.path.join(root, "usr/share/applications/zolvo-lite.desktop"), encoding="utf-8").read()
    for line in ("Exec=zolvo-lite", "Icon=zolvo-lite", "Type=Application"):
        if line not in desktop.splitlines():
            fail(f"the desktop entry lacks {line}")
    # The installed program must not look for anything in the folders it was built in.
    for folder in {os.path.realpath(source), os.path.realpath(build)}:
        found = run(["grep", "-rlF", folder, root]).stdout.split()
        if found:
            fail(f"files name the folder {folder}: {found}")
    for program in PROGRAMS:
        dynamic = run(["readelf", "-d", os.path.join(root, "usr/bin", program)]).stdout
        if re.search(r"\((RPATH|RUNPATH)\)", dynamic):
            fail(f"{program} carries an RPATH/RUNPATH")


def check_info_options(root, env, version):
    for program in PROGRAMS:
        path = os.path.join(root, "usr/bin", program)
        shown = run([path, "--version"], env=env)
        if shown.returncode != 0 or shown.stdout.strip() != f"{program} {version}":
            fail(f"{program} --version said {shown.stdout.strip()!r} (exit {shown.returncode})")
        helped = run([path, "--help"], env=env)
        if helped.returncode != 0 or not helped.stdout.startswith(f"NAME\n    {program} - "):
            fail(f"{program} --help is not a manual-page text (exit {helped.returncode})")
        for section in ("SYNOPSIS", "DESCRIPTION", "EXIT STATUS"):
            if f"\n{section}\n" not in helped.stdout:
                fail(f"{program} --help has no {section} section")


def start_to_first_screen(program, env, data_folder, runs):
    """Starts the program `runs` times on a fresh data folder each time; returns the start-up
    times (seconds) of all runs but the last, the shared objects the runs had mapped and the last
    run's QML import trace."""
    times, mapped, trace = [], set(), ""
    for attempt in range(runs):
        shutil.rmtree(data_folder, ignore_errors=True)
        log = os.path.join(data_folder, "startup.log")
        started = time.monotonic()
        # Into a file, not a pipe: the import trace would fill a pipe no one reads yet.
        console = tempfile.TemporaryFile()
        # The last run traces the QML imports (slower, so its time is not counted).
        traced = attempt == runs - 1
        run_env = dict(env, QML_IMPORT_TRACE="1") if traced else env
        process = subprocess.Popen([program], env=run_env, stdout=console,
                                   stderr=subprocess.STDOUT)
        up = False
        while time.monotonic() - started < 120 and process.poll() is None:
            if os.path.exists(log) and FIRST_SCREEN in open(log, encoding="utf-8", errors="replace").read():
                up = True
                break
            time.sleep(0.01)
        elapsed = time.monotonic() - started
        if up:
            if not traced:
                times.append(elapsed)
            with open(f"/proc/{process.pid}/maps", encoding="utf-8") as maps:
                mapped |= {line.split()[-1] for line in maps if ".so" in line and line.split()[-1].startswith("/")}
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        console.seek(0)
        output = console.read().decode(errors="replace")
        console.close()
        trace += output
        if not up:
            fail(f"run {attempt + 1}: no first screen (exit {process.returncode}):\n{output[-4000:]}")
            break
        if process.returncode != 0:
            fail(f"run {attempt + 1}: SIGTERM ended the program with exit code {process.returncode}:\n{output[-4000:]}")
            break
        if not os.path.isfile(os.path.join(data_folder, "zolvo.db")):
            fail(f"run {attempt + 1}: no zolvo.db in the data folder")
    return times, mapped, trace


def qml_modules_used(source, trace):
    """The qmldir files of the system's QML modules the program reads: those the running program
    loaded (its import trace), and those any screen imports (the QML sources), found where the
    engine searched. They are loaded at run time like the plugins and must come from Depends too."""
    used = set(re.findall(r'loaded "(/[^"]+/qmldir)"', trace))
    system_paths = [p for p in re.findall(r'addImportPath: "(/[^"]+)"', trace) if p.startswith("/usr/")]
    imports = set()
    for qml in glob.glob(os.path.join(source, "src/app/qml/**/*.qml"), recursive=True):
        imports |= set(re.findall(r"^import ([A-Za-z][\w.]*)", open(qml, encoding="utf-8").read(), re.M))
    for module in sorted(imports - {"Zolvo"}):
        found = [os.path.join(p, *module.split("."), "qmldir") for p in system_paths]
        found = [f for f in found if os.path.isfile(f)]
        if found:
            used.add(found[0])
        else:
            fail(f"the screens import {module}, which is not installed in {system_paths}")
    return used


def package_of(paths):
    """Maps each library path to the Debian package that owns it (None when none does)."""
    def spellings(path):
        # usr-merged systems: the package database may know a file under /lib or under /usr/lib.
        found = []
        for candidate in (path, os.path.realpath(path)):
            found.append(candidate)
            if candidate.startswith("/usr/lib/"):
                found.append(candidate[len("/usr"):])
            elif candidate.startswith("/lib"):
                found.append("/usr" + candidate)
        return found

    asked = {}
    for path in paths:
        for spelling in spellings(path):
            asked.setdefault(spelling, set()).add(path)
    # One query for all: dpkg answers "package[:arch][, other]: path" for each file it knows.
    answer = run(["dpkg", "-S"] + sorted(asked)).stdout
    owners = {path: None for path in paths}
    for line in answer.splitlines():
        packages, _, file = line.partition(": ")
        for path in asked.get(file, ()):
            owners[path] = owners[path] or packages.split(",")[0].split(":")[0].strip()
    return owners


def dependency_closure(depends_field):
    """Every package the Depends field pulls in, following the installed packages' own Depends
    and Pre-Depends (every alternative counts; versions are not compared)."""
    def names(field):
        return {re.split(r"[\s(:]", alt.strip())[0] for part in field.split(",") for alt in part.split("|")
                if alt.strip()}
    todo, seen = names(depends_field), set()
    while todo:
        package = todo.pop()
        if package in seen:
            continue
        seen.add(package)
        fields = run(["dpkg-query", "-W", "-f=${Depends}, ${Pre-Depends}, ${Provides}", package]).stdout
        todo |= names(fields) - seen
    return seen


def check_depends(root, deb, mapped):
    depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout.strip()
    print(f"Depends: {depends}")
    libraries = set(mapped)
    for program in PROGRAMS:
        listed = run(["ldd", os.path.join(root, "usr/bin", program)]).stdout
        if "not found" in listed:
            fail(f"ldd {program}: a library is missing:\n{listed}")
        libraries |= set(re.findall(r"=> (/\S+)", listed))
    libraries = {lib for lib in libraries if not lib.startswith(root)}
    owners = package_of(sorted(libraries))
    covered = dependency_closure(depends)
    missing = {}
    for library, package in owners.items():
        if package is None:
            fail(f"{library} comes from no Debian package")
        elif package not in covered:
            missing.setdefault(package, []).append(library)
    for package, libs in sorted(missing.items()):
        fail(f"Depends does not pull in {package} ({', '.join(sorted(libs))})")
    if not missing and all(owners.values()):
        print(f"{len(libraries)} libraries and QML modules loaded, from {len({p for p in owners.values()})} packages, "
              "all pulled in by Depends")


def check_lintian(deb):
    # Warnings fail too: the README lists every tag the package is known to get, and none is a
    # warning; a new one is either fixed or explained there.
    result = run(["lintian", "--fail-on", "error,warning", "--no-tag-display-limit", deb])
    tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIP]: ", line)]
    print("lintian:" if tags else "lintian: no tags")
    for line in tags:
        print(f"  {line}")
    if result.returncode != 0 or any(line.startswith(("E: ", "W: ")) for line in tags):
        fail(f"lintian reports errors or warnings (exit {result.returncode}) {result.stderr.strip()}")


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    build, source = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    version = re.search(r'CPACK_PACKAGE_VERSION "([^"]+)"',
                        open(os.path.join(build, "CPackConfig.cmake"), encoding="utf-8").read()).group(1)
    work = tempfile.mkdtemp(prefix="zolvo-deb-test-")
    try:
        deb = build_package(build, os.path.join(work, "out"))
        print(f"package: {os.path.basename(deb)}, {os.path.getsize(deb)} bytes", flush=True)
        root = os.path.join(work, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        check_files(root, source, build)
        env = clean_environment(work)
        check_info_options(root, env, version)
        program = os.path.join(root, "usr/bin/zolvo-lite")
        checked = run([program, "--self-check"], env=env, timeout=300)
        if checked.returncode != 0:
            fail(f"zolvo-lite --self-check of the unpacked program:\n{checked.stdout}{checked.stderr[-4000:]}")
        env["ZOLVO_INITIAL_OWNER_PASSWORD"] = "package-test-owner"
        data_folder = os.path.join(env["XDG_DATA_HOME"], "ZolvoOffline")
        times, mapped, trace = start_to_first_screen(program, env, data_folder, runs=4)
        if times:
            print("start to first screen: " + ", ".join(f"{t:.2f} s" for t in times), flush=True)
        check_depends(root, deb, mapped | qml_modules_used(source, trace))
        check_lintian(deb)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if FAILURES:
        print(f"{len(FAILURES)} package checks failed")
        return 1
    print("all package checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
