#!/usr/bin/env python3
"""Runs qmllint over the QML module's files and fails on any warning, except the few that Qt 6.4's
qmllint reports against correct code (listed below with the reason).

qmllint needs the module as an import ("import Zolvo"). The build folder holds the module's qmldir
and qmltypes; a folder named Zolvo that points there is the import path. The module's resource
files map each source .qml to its place in the module, so same-module types resolve. Which warning
categories count is set in .qmllint.ini.

Usage: qmllint_check.py QMLLINT BUILD_DIR FILE...
"""

import json
import os
import re
import subprocess
import sys
import tempfile

# Qt 6.4's own type information declares Qt.callLater as a QJSValue property (it is a JavaScript
# function on the Qt object), so every call of this documented method is reported as a type error.
# Turning the whole type category off would hide real binding mistakes; only this message goes.
# Qt.size() is QML's only way to write a size and gives a QSizeF; QML converts it when the target
# is a QSize (layer.textureSize), but 6.4's qmllint calls the assignment a type error.
FALSE_POSITIVES = [
    re.compile(r'^Property "callLater" is a QJSValue property\. It may or may not be a method\.'),
    re.compile(r'^Cannot assign binding of type QSizeF to QSize$'),
]


# Inside an inline Component, an id of the surrounding file is reachable at run time, but 6.4's
# qmllint calls it unqualified unless the file says "pragma ComponentBehavior: Bound". Bound
# components are refused by StackView and Loader in 6.4 ("Cannot instantiate bound component outside
# its creation context"), so screens that hand components to them cannot take the pragma. Such a
# reference passes when the name is an id declared in the same file; any other unqualified name (a
# typo, a model role read without a required property) still fails.
def outer_id_reference(path, warning, cache={}):
    if warning.get("message") != "Unqualified access":
        return False
    if path not in cache:
        with open(path, encoding="utf-8") as f:
            cache[path] = f.read()
    text = cache[path]
    start = warning.get("charOffset", -1)
    name = text[start:start + warning.get("length", 0)] if start >= 0 else ""
    return bool(name) and re.search(r"(^|[\s{;])id:\s*" + re.escape(name) + r"\b", text, re.M) is not None


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    qmllint, build_dir, files = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    module_dir = os.path.join(build_dir, "src", "app")
    if not (os.path.isfile(os.path.join(module_dir, "qmldir"))
            and os.path.isfile(os.path.join(module_dir, "zolvo_ui.qmltypes"))):
        print(f"qml: {module_dir} has no qmldir/qmltypes; build zolvo_ui first", file=sys.stderr)
        return 1
    imports = os.path.join(build_dir, "qmllint-imports")
    os.makedirs(imports, exist_ok=True)
    link = os.path.join(imports, "Zolvo")
    if os.path.islink(link) and os.readlink(link) != module_dir:
        os.unlink(link)
    if not os.path.lexists(link):
        os.symlink(module_dir, link)
    resources = []
    rcc = os.path.join(module_dir, ".rcc")
    for name in sorted(os.listdir(rcc)) if os.path.isdir(rcc) else []:
        if name.endswith(".qrc"):
            resources += ["--resource", os.path.join(rcc, name)]

    with tempfile.NamedTemporaryFile(suffix=".json") as report:
        done = subprocess.run([qmllint, "-I", imports, *resources, "--json", report.name, *files],
                              capture_output=True, text=True)
        try:
            with open(report.name, encoding="utf-8") as f:
                results = json.load(f)
        except (OSError, ValueError):
            sys.stderr.write(done.stdout + done.stderr)
            print("qml: qmllint gave no report", file=sys.stderr)
            return 1

    found = 0
    ignored = 0
    for result in results.get("files", []):
        name = os.path.relpath(result["filename"])
        for warning in result.get("warnings", []):
            if warning.get("type") not in ("warning", "critical"):
                continue
            message = warning.get("message", "")
            if any(p.search(message) for p in FALSE_POSITIVES) or outer_id_reference(result["filename"], warning):
                ignored += 1
                continue
            found += 1
            print(f"{name}:{warning.get('line', 0)}:{warning.get('column', 0)}: {message}", file=sys.stderr)
        if not result.get("success", True) and not result.get("warnings"):
            found += 1
            print(f"{name}: qmllint could not read the file", file=sys.stderr)
    if found:
        print(f"qml: {found} qmllint warnings above (categories: .qmllint.ini)", file=sys.stderr)
        return 1
    print(f"qml: {len(files)} files clean ({ignored} known Qt 6.4 false positives and outer-id references skipped)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
