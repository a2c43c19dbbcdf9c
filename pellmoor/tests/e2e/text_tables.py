"""The program's own texts, Dutch and English, read from its sources.

The program keeps each text beside its translation: a `choose(dutch,
english)` call, a `{dutch, english}` pair in a table, or a method of the
Dutch and of the English class of a text set. Every pair of string literals
that follow each other as arguments (or as members of a brace list) counts
as a Dutch text and its English wording; the methods of a text set's classes
are paired by name. Only the literal parts of a text are kept: a text built
as "Klant: " + customer gives "Klant".
"""

import os
import re

# The folders whose sources hold texts that reach the operator.
FOLDERS = [
    "pellmoor/src",
    "pellmoor/include",
    "pkg_simple_runner/src",
    "pkg_simple_runner/include",
    "pkg_widgets/src",
    "pkg_widgets/include",
    "pkg_locale/src",
    "pkg_locale/include",
    "platform/feedback_overlay/src",
    "platform/plugins/file_chooser_plugin/src",
]

# The files that keep texts in tables of {dutch, english} pairs.
TABLES = [
    "pellmoor/src/screens/my_form.cpp",
    "pellmoor/src/form/form_parse_handlers.cpp",
]

# The text sets: (file, Dutch class, English class).
TEXT_SETS = [
    ("pkg_simple_runner/include/pkg_simple_runner/simple_runner_text.h",
     "SimpleRunnerTextNl", "SimpleRunnerTextEn"),
    ("pkg_widgets/src/pkg_widgets_text.cpp", "DutchText", "EnglishText"),
]

LITERAL = r'"(?:[^"\\\n]|\\.)*"'
LITERALS = r"(?:%s\s*)+" % LITERAL


def _unescape(literal):
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}
    return re.sub(r"\\(u[0-9A-Fa-f]{4}|.)",
                  lambda m: chr(int(m.group(1)[1:], 16)) if len(m.group(1)) == 5
                  else escapes.get(m.group(1), ""), literal)


def _join(literals):
    return "".join(_unescape(part[1:-1]) for part in re.findall(LITERAL, literals))


def _fragments(text):
    """The pieces of a text worth looking for: runs of words, without the
    punctuation and blanks that join them to the parts built at run time."""
    pieces = []
    for piece in re.split(r"[:()\"*'\n]|\s-\s|\s\u2022\s|\s{2,}", text):
        piece = piece.strip(" .,;!?%/_-")
        if len(re.findall(r"[A-Za-z]", piece)) >= 3:
            pieces.append(piece)
    return pieces


def _without_comments(source):
    source = re.sub(r"/\*.*?\*/", " ", source, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", " ", source)


def _masked(source):
    """The source with every run of literals replaced by @N@, and the texts."""
    literals = []

    def mask(match):
        literals.append(_join(match.group(0)))
        return "@%d@" % (len(literals) - 1)

    return re.sub(LITERALS, mask, source), literals


def _split_arguments(text):
    arguments, depth, current = [], 0, ""
    for char in text:
        if char in "({[":
            depth += 1
        elif char in ")}]":
            depth -= 1
        if char == "," and depth == 0:
            arguments.append(current)
            current = ""
        else:
            current += char
    arguments.append(current)
    return arguments


def _literal_parts(argument, literals):
    return " ".join(literals[int(n)] for n in re.findall(r"@(\d+)@", argument))


def _groups(masked):
    """(opening text, arguments) of every call and brace list."""
    for opening in re.finditer(r"[({]", masked):
        depth, at = 1, opening.end()
        while depth and at < len(masked):
            depth += {"(": 1, "{": 1, ")": -1, "}": -1}.get(masked[at], 0)
            at += 1
        yield masked[:opening.start()], _split_arguments(masked[opening.end():at - 1])


def _choose_pairs(source):
    """(dutch, english) of every choose(dutch, english) call."""
    masked, literals = _masked(source)
    return [tuple(_literal_parts(a, literals) for a in arguments)
            for before, arguments in _groups(masked)
            if re.search(r"\bchoose\s*$", before) and len(arguments) == 2]


def _table_pairs(source):
    """(dutch, english) of every two literal members in a row of a brace list
    or call."""
    masked, literals = _masked(source)
    pairs = []
    for _, group in _groups(masked):
        arguments = []
        for part in group:
            found = re.fullmatch(r"\s*@(\d+)@\s*", part)
            arguments.append(literals[int(found.group(1))] if found else None)
        index = 0
        while index + 1 < len(arguments):
            if arguments[index] is not None and arguments[index + 1] is not None:
                pairs.append((arguments[index], arguments[index + 1]))
                index += 2
            else:
                index += 1
    return pairs


def _class_texts(source, name):
    body = re.search(r"class %s\b[^{]*\{(.*?)\n\};" % name, source, re.DOTALL)
    texts = {}
    if body:
        for method in re.finditer(r"std::string (\w+)\([^)]*\) const override \{\s*return ([^;]*);",
                                  body.group(1), re.DOTALL):
            texts[method.group(1)] = " ".join(_join(m) for m in re.findall(LITERALS, method.group(2)))
    return texts


def load(source_root):
    """The Dutch and the English texts as two sets of fragments, and the set
    of fragments that both languages use, which is in neither."""
    dutch, english, same = set(), set(), set()

    def add(nl, en):
        if nl == en:
            same.update(_fragments(nl))
            return
        dutch.update(_fragments(nl))
        english.update(_fragments(en))

    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(source_root, folder)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(directory, name), encoding="utf-8") as file:
                        source = _without_comments(file.read())
                    for nl, en in _choose_pairs(source):
                        add(nl, en)
    for path in TABLES:
        with open(os.path.join(source_root, path), encoding="utf-8") as file:
            for nl, en in _table_pairs(_without_comments(file.read())):
                add(nl, en)
    for path, dutch_class, english_class in TEXT_SETS:
        with open(os.path.join(source_root, path), encoding="utf-8") as file:
            source = _without_comments(file.read())
        nl_texts = _class_texts(source, dutch_class)
        en_texts = _class_texts(source, english_class)
        if not nl_texts or set(nl_texts) != set(en_texts):
            raise RuntimeError("the text set of %s does not pair %s with %s" %
                               (path, dutch_class, english_class))
        for method in nl_texts:
            add(nl_texts[method], en_texts[method])
    shared = dutch & english
    return dutch - shared, english - shared, same | shared


# The toolkit's own catalogue of Dutch words, beside the English it stands for.
TOOLKIT_CATALOGUE = "/usr/share/locale/nl/LC_MESSAGES/gtk30.mo"


def toolkit_words():
    """The toolkit's own words that differ between the languages, as
    (Dutch, English) sets of whole texts as a screen reader reads them:
    without the access-key mark and the translators' context. A word that is
    in both languages belongs to neither."""
    import gettext

    with open(TOOLKIT_CATALOGUE, "rb") as catalogue:
        pairs = gettext.GNUTranslations(catalogue)._catalog.items()
    dutch, english = set(), set()
    for key, translation in pairs:
        if not isinstance(key, str) or not key or "%" in key or "\n" in key:
            continue
        key = key.split("\x04")[-1].replace("_", "")
        translation = translation.replace("_", "")
        if translation and translation != key:
            dutch.add(translation)
            english.add(key)
    common = dutch & english
    return dutch - common, english - common
