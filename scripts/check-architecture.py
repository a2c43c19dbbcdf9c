#!/usr/bin/env python3
"""Checks the include rules of the source tree; run by ctest.

1. Nothing under platform/ includes a header of the system's own folders
   (pkg_*/, pellmoor/, shell/): the platform is an outside component.
2. Only the screen parts include GTK headers.
3. A public header (a folder's include/) includes a platform header only
   when it uses something that header declares.

  check-architecture.py SOURCE_DIR   checks the tree, lists every breach
  check-architecture.py --self-test  checks that each rule catches a breach
"""

import pathlib
import re
import sys
import tempfile

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}
SKIPPED_FOLDERS = {".git", ".cache"}

# The folders and files whose code builds screens (GTK 3 and gtkmm), as the
# architecture names them: the screen kit, the shell, the UI engine with its
# plug-ins and the feedback overlay, and the screens of the runner and of the
# application, which stand beside GTK-free logic in their libraries.
SCREEN_PARTS = (
    "pkg_widgets/", "pkg_application_scaffold/", "pkg_icons/", "pkg_themes/",
    "pkg_dark_mode/", "pkg_locale/", "pkg_state_management/", "pkg_flux/",
    "pkg_core_ui/", "shell/", "platform/ui_engine/", "platform/plugins/",
    "platform/feedback_overlay/",
    "pkg_simple_runner/include/pkg_simple_runner/runner_screens.h",
    "pkg_simple_runner/src/simple_runner.cpp", "pkg_simple_runner/tests/fixtures/",
    "pellmoor/include/pellmoor/my_form.h", "pellmoor/include/pellmoor/label_editor_dialog.h",
    "pellmoor/src/app/",
    # the helpers of the screen parts' tests, and the log view's benchmark
    "test_support/", "bench/log/",
)
GTK_HEADER = re.compile(r"^(gtk|gtkmm|gdk|gdkmm)(-[0-9.]+)?[/.]")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)
DECLARED = re.compile(
    r"\b(?:class|struct|union|enum(?:\s+class)?|namespace|using)\s+(\w+)"
    r"|\btypedef\b[^;]*?(\w+)\s*;"
    r"|^\s*(?:[\w:<>,*&]+\s+)+[*&]?(\w+)\s*\(",
    re.MULTILINE)
KEYWORDS = {
    "alignas", "auto", "bool", "char", "class", "const", "constexpr", "double", "enum", "explicit",
    "extern", "float", "inline", "int", "long", "namespace", "operator", "return", "short",
    "signed", "static", "std", "struct", "template", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile",
}
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.DOTALL)


def source_files(root):
    for path in sorted(root.rglob("*")):
        parts = path.relative_to(root).parts
        if path.suffix in SOURCE_SUFFIXES and path.is_file() and not (
                set(parts) & SKIPPED_FOLDERS or parts[0].startswith("build")):
            yield path


def include_prefixes(root, folders):
    """The first component of the include paths of the given folders' public headers."""
    prefixes = {}
    for folder in folders:
        for include in folder.rglob("include"):
            if include.is_dir():
                for entry in include.iterdir():
                    if entry.is_dir():
                        prefixes[entry.name] = entry
    return prefixes


def own_folders(root):
    return [p for p in sorted(root.iterdir())
            if p.is_dir() and (p.name.startswith("pkg_") or p.name in ("pellmoor", "shell"))]


def check(root):
    root = pathlib.Path(root).resolve()
    own = include_prefixes(root, own_folders(root))
    platform = include_prefixes(root, [root / "platform"])
    breaches = []
    for path in source_files(root):
        relative = path.relative_to(root).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        includes = INCLUDE.findall(text)
        for header in includes:
            first = header.split("/")[0]
            if relative.startswith("platform/") and first in own:
                breaches.append(f"{relative}: includes {header} of the system's own folders")
            if GTK_HEADER.match(header) and not relative.startswith(SCREEN_PARTS):
                breaches.append(f"{relative}: includes the GTK header {header} outside the screen parts")
        if "/include/" in relative and not relative.startswith("platform/"):
            body = INCLUDE.sub("", COMMENT.sub("", text))
            used = set(re.findall(r"\w+", body))
            for header in includes:
                first = header.split("/")[0]
                target = platform.get(first)
                if target is None:
                    continue
                declared_file = target / pathlib.Path(header).relative_to(first)
                if not declared_file.is_file():
                    continue
                declared = {name for match in DECLARED.findall(
                    COMMENT.sub("", declared_file.read_text(encoding="utf-8", errors="replace")))
                    for name in match if name and name not in KEYWORDS}
                if not declared & used:
                    breaches.append(f"{relative}: public header includes the platform header "
                                    f"{header} but uses nothing it declares")
    return breaches


def self_test():
    """Builds a small tree with one breach of each rule, and a sound one."""
    files = {
        "platform/pdf_engine/include/pdf_engine/pdflib.h": "typedef struct PDF_s PDF;\nint PDF_new(void);\n",
        "platform/ui_engine/include/ui_engine/message_port.h": "namespace ui_engine { class SendPort {}; }\n",
        "platform/ui_engine/src/view.cpp": '#include <gtk/gtk.h>\n#include "ui_engine/message_port.h"\n',
        "pkg_core/include/pkg_core/text.h": "int text();\n",
        "pkg_widgets/src/button.cpp": "#include <gtkmm/button.h>\n",
        "pkg_runner/include/pkg_runner/events.h":
            '#include "ui_engine/message_port.h"\nui_engine::SendPort port();\n',
        # breaches
        "platform/pdf_engine/src/engine.cpp": '#include "pkg_core/text.h"\n',
        "pkg_spreadsheet/src/reader.cpp": "#include <gtk/gtk.h>\n",
        "pkg_runner/include/pkg_runner/mail.h": '#include "pdf_engine/pdflib.h"\n// PDF in a comment\nint mail();\n',
    }
    expected = [
        "pkg_runner/include/pkg_runner/mail.h: public header includes the platform header "
        "pdf_engine/pdflib.h but uses nothing it declares",
        "pkg_spreadsheet/src/reader.cpp: includes the GTK header gtk/gtk.h outside the screen parts",
        "platform/pdf_engine/src/engine.cpp: includes pkg_core/text.h of the system's own folders",
    ]
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            path = pathlib.Path(folder) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        found = check(folder)
    if found != expected:
        print("self-test: expected", *expected, "found", *found, sep="\n  ")
        return 1
    return 0


def main(arguments):
    if arguments == ["--self-test"]:
        return self_test()
    if len(arguments) != 1:
        print(__doc__)
        return 2
    breaches = check(arguments[0])
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
