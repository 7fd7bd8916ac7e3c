#!/usr/bin/env python3
"""Fails when a text the screens show cannot be translated, or when the English catalogue lacks
a translation.

1. QML (src/app/qml): every string literal that holds Lao letters sits directly inside qsTr(...)
   (or QT_TR_NOOP(...)), and so does a Latin-letter literal given straight to a property a person
   reads (text, title, label, placeholderText, Accessible.name, ToolTip.text, ...), unless its line
   says "// i18n: as is" (a name that reads the same in both languages: "WhatsApp", "PIN").
   Comments are skipped.
2. C++ of the screens (src/app/viewmodels and the app's own .cpp/.h, plus the core files listed in
   CORE_SCREEN_FILES whose texts reach the screen): every Lao string literal is the first argument
   of tr(...), QT_TR_NOOP(...), QT_TRANSLATE_NOOP(ctx, ...) or QCoreApplication::translate(ctx, ...),
   possibly inside QStringLiteral(...). A literal may opt out with "// i18n: lao-only" and the reason
   on its line or up to three lines above
   (texts that are Lao on purpose: words matched against names, a language's own name, the
   message a second start shows before any preference is read).
3. The English catalogue (i18n/zolvo_en.ts): lupdate is run over the sources into a copy, so a
   text added to the code but not yet to the catalogue counts as missing; every message must then
   have a finished, non-empty translation (no type="unfinished"), and none may be left over
   ("vanished"/"obsolete").

Usage: i18n_check.py [--lupdate PATH] [--no-ts]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LAO = re.compile(r"[\u0E80-\u0EFF]")
TS_FILES = ["i18n/zolvo_en.ts"]
# What lupdate reads: the screens, the view-models and the core's texts that reach the screen.
LUPDATE_SOURCES = ["src/app", "src/core"]
# Core folders whose Lao texts reach the screens (errors, print results, report labels): marked
# with QT_TRANSLATE_NOOP("zolvo::Core", ...) and shown through ScreenTexts::translated. The
# printouts' own texts (src/core/printing) stay Lao whatever the screens read and are not checked.
CORE_SCREEN_FOLDERS = ["src/core/services", "src/core/checkout", "src/core/models"]
OPT_OUT = "i18n: lao-only"
AS_IS = "i18n: as is"
VISIBLE_LATIN = re.compile(
    r'(?:^|[{;])\s*(?:text|title|label|caption|tip|placeholderText|acceptText|actionText|Accessible\.name|'
    r'ToolTip\.text)\s*:\s*"[^"]*[A-Za-z][^"]*"')
QML_WRAPPERS = ("qsTr", "QT_TR_NOOP")
CPP_WRAPPERS = ("tr", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "translate", "QT_TRANSLATE_NOOP3")


def literals(text, cpp):
    """Yields (start, end, body) of every string literal outside comments."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c == '"' or (c == "'" and not cpp) or (c == "`" and not cpp):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            yield i, j + 1, text[i + 1 : j]
            i = j + 1
        elif c == "'" and cpp:
            # a character literal: skip it so that '"' does not open a string
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        else:
            i += 1


def wrapped(text, start, wrappers, cpp):
    """Whether the literal at `start` is the translatable argument of one of `wrappers`."""
    before = text[:start].rstrip()
    # Adjacent C++ literals ("a" "b") belong to the first one's call.
    if cpp:
        while before.endswith('"'):
            k = before.rfind('"', 0, len(before) - 1)
            while k > 0 and before[k - 1] == "\\":
                k = before.rfind('"', 0, k - 1)
            before = before[:k].rstrip()
        # QStringLiteral(tr-marker("...")) and QT_TRANSLATE_NOOP("ctx", "...") / translate("ctx", "...")
        if before.endswith(","):
            m = re.search(r'(\w+)\s*\(\s*"(?:[^"\\]|\\.)*"\s*,$', before)
            return bool(m) and m.group(1) in ("QT_TRANSLATE_NOOP", "translate", "QT_TRANSLATE_NOOP3")
    if not before.endswith("("):
        return False
    m = re.search(r"(\w+)\s*\($", before)
    return bool(m) and m.group(1) in wrappers


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def check_sources():
    problems = []
    for folder, _, files in os.walk(os.path.join(ROOT, "src/app")):
        for name in sorted(files):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, ROOT)
            if name.endswith(".qml"):
                problems += check_file(rel, cpp=False)
            elif name.endswith((".cpp", ".h")):
                problems += check_file(rel, cpp=True)
    for core in CORE_SCREEN_FOLDERS:
        for folder, _, files in os.walk(os.path.join(ROOT, core)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    problems += check_file(os.path.relpath(os.path.join(folder, name), ROOT), cpp=True)
    return problems


def check_file(rel, cpp):
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    out = []
    if not cpp:
        for number, line in enumerate(lines, 1):
            if VISIBLE_LATIN.search(line) and AS_IS not in line:
                out.append(f"{rel}:{number}: visible text not inside qsTr(): {line.strip()[:60]}")
    for start, _, body in literals(text, cpp):
        if not LAO.search(body):
            continue
        number = line_of(text, start)
        # The marker on the literal's line or one of the three above (a list split over lines).
        if any(OPT_OUT in line for line in lines[max(0, number - 4) : number]):
            continue
        if not wrapped(text, start, CPP_WRAPPERS if cpp else QML_WRAPPERS, cpp):
            how = "tr()" if cpp else "qsTr()"
            out.append(f"{rel}:{number}: Lao text not inside {how}: \"{body[:50]}\"")
    return out


def check_catalogues(lupdate):
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for ts in TS_FILES:
            copy = os.path.join(tmp, os.path.basename(ts))
            shutil.copy(os.path.join(ROOT, ts), copy)
            run = subprocess.run(
                [lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h,qml",
                 *[os.path.join(ROOT, s) for s in LUPDATE_SOURCES], "-ts", copy],
                capture_output=True, text=True)
            if run.returncode != 0:
                problems.append(f"{ts}: lupdate failed: {run.stderr.strip()}")
                continue
            for context in ET.parse(copy).getroot().iter("context"):
                name = context.findtext("name")
                for message in context.iter("message"):
                    source = message.findtext("source") or ""
                    tr = message.find("translation")
                    kind = tr.get("type") if tr is not None else "missing"
                    if message.get("numerus") == "yes":
                        done = tr is not None and all((f.text or "").strip() for f in tr.iter("numerusform"))
                    else:
                        done = tr is not None and (tr.text or "").strip()
                    if kind in ("vanished", "obsolete"):
                        problems.append(f"{ts}: {name}: no longer in the code, remove: \"{source[:50]}\"")
                    elif kind == "unfinished" or not done:
                        problems.append(f"{ts}: {name}: no finished translation: \"{source[:50]}\"")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate", default=shutil.which("lupdate") or "/usr/lib/qt6/bin/lupdate")
    parser.add_argument("--no-ts", action="store_true", help="only the sources")
    args = parser.parse_args()
    problems = check_sources()
    if not args.no_ts:
        problems += check_catalogues(args.lupdate)
    for p in problems:
        print("  " + p, file=sys.stderr)
    if problems:
        print(f"i18n: {len(problems)} texts not translatable or not translated", file=sys.stderr)
        return 1
    print("i18n: every screen text goes through tr/qsTr and has its English translation")
    return 0


if __name__ == "__main__":
    sys.exit(main())
