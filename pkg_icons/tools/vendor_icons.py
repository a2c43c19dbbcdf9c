#!/usr/bin/env python3
"""Vendors the icon drawings and glyph fonts that the kit's icons use.

Fetches the published packages with `npm pack` (pinned versions, each tarball
checked against the registry's sha512 integrity), copies the glyph fonts and the
licences into data/ (each glyph font's from the package of its own project, at
the version the font was built from), and writes the generated tables that the
icon table refers to:

  src/generated/kiv_lucide_svgs.inc       the Lucide drawings the table names
  src/generated/kiv_material_code_points.inc  code points of the named Material glyphs

The fonts and licences are built into the kit as listed in
data/kiv_icons.gresource.xml, and the licences are shown from data/licences/NOTICE
(see src/kiv_icon_licences.cpp): keep both in step with what this script copies.

The icon table (src/kiv_icons_table.cpp) is the source of truth for which
drawings and glyph names are needed. Run again after changing it:

  python3 pkg_icons/tools/vendor_icons.py
"""
import base64
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
from typing import NamedTuple, Optional, Tuple

HERE = pathlib.Path(__file__).resolve().parent.parent
PACKAGES = {
    "lucide-static": "1.62.0",
    "react-native-vector-icons": "10.3.0",
    "@material-design-icons/font": "0.14.15",
}
# Glyph fonts of the open icon-font package, by family name.
VECTOR_FONTS = ["MaterialIcons", "MaterialCommunityIcons", "Feather", "FontAwesome", "Ionicons",
                "Foundation", "AntDesign", "EvilIcons", "FontAwesome5_Solid"]
# The Material font in its filled and outlined styles.
MATERIAL_FONTS = {"material-icons.woff2": "MaterialIconsFilled.woff2",
                  "material-icons-outlined.woff2": "MaterialIconsOutlined.woff2"}


class FontLicence(NamedTuple):
    """The licence of glyph fonts, and the package of their own project that publishes it."""
    fonts: str
    licence: str
    package: str
    version: str
    licence_file: Optional[str]  # in the package; None where the package has none
    note: str = ""
    same_font: Optional[Tuple[str, str]] = None  # (file in the package, vendored font) that must match


# The licences of the glyph fonts, from the packages matching the fonts as vendored. The
# Material fonts come from Google's project, whose licence is the verbatim Apache License 2.0
# that @material-design-icons/font also ships.
FONT_LICENCES = [
    FontLicence("MaterialIcons, MaterialIconsFilled, MaterialIconsOutlined", "Apache License 2.0 (Google)",
                "@material-design-icons/font", PACKAGES["@material-design-icons/font"], "LICENSE",
                "the Apache License 2.0 as Google's project publishes it"),
    FontLicence("MaterialCommunityIcons", "Apache License 2.0 (Pictogrammers)", "@mdi/font", "6.5.95", "LICENSE",
                same_font=("fonts/materialdesignicons-webfont.ttf", "MaterialCommunityIcons.ttf")),
    FontLicence("Feather", "MIT (Cole Bemis)", "feather-icons", "4.28.0", "LICENSE"),
    FontLicence("FontAwesome (4.7)", "SIL Open Font License 1.1 (Dave Gandy)", "font-awesome", "4.7.0", None,
                "its README names the licence only",
                same_font=("fonts/fontawesome-webfont.ttf", "FontAwesome.ttf")),
    FontLicence("FontAwesome5_Solid (5.15)", "SIL Open Font License 1.1 (Fonticons, Inc.)",
                "@fortawesome/fontawesome-free", "5.15.3", "LICENSE.txt",
                same_font=("webfonts/fa-solid-900.ttf", "FontAwesome5_Solid.ttf")),
    FontLicence("Ionicons", "MIT (Ionic)", "ionicons", "7.1.0", "LICENSE"),
    FontLicence("Foundation", "MIT (ZURB, Inc.)", "foundation-icon-fonts", "0.1.1", None,
                "its style sheet names the licence only",
                same_font=("foundation-icons.ttf", "Foundation.ttf")),
    FontLicence("AntDesign", "MIT (Ant Financial)", "antd", "3.26.20", "LICENSE",
                "the font is the icon font of its 3.x releases"),
    FontLicence("EvilIcons", "MIT (Alexander Madyankin, Roman Shamin)", "evil-icons", "1.10.1", "LICENSE.txt"),
]


def npm_pack(work: pathlib.Path, name: str, version: str) -> pathlib.Path:
    """The unpacked package, its tarball checked against the registry's sha512 integrity."""
    spec = f"{name}@{version}"
    expected = subprocess.run(["npm", "view", spec, "dist.integrity"], cwd=work, check=True,
                              capture_output=True, text=True).stdout.strip()
    if not expected.startswith("sha512-"):
        sys.exit(f"vendor_icons: the registry gives no sha512 integrity for {spec}")
    out = subprocess.run(["npm", "pack", "--silent", spec], cwd=work, check=True,
                         capture_output=True, text=True).stdout.strip().splitlines()[-1]
    digest = hashlib.sha512((work / out).read_bytes()).digest()
    if "sha512-" + base64.b64encode(digest).decode() != expected:
        sys.exit(f"vendor_icons: the tarball of {spec} does not match the registry's integrity")
    target = work / out.removesuffix(".tgz")
    with tarfile.open(work / out) as archive:
        archive.extractall(target, filter="data")
    return target / "package"


def fetch(work: pathlib.Path) -> dict:
    return {name: npm_pack(work, name, version) for name, version in PACKAGES.items()}


def table_names(pattern: str) -> list:
    text = (HERE / "src" / "kiv_icons_table.cpp").read_text()
    return sorted(set(re.findall(pattern, text)))


def cxx_raw(text: str) -> str:
    assert ')svg"' not in text
    return 'R"svg(' + text + ')svg"'


def write_lucide(root: pathlib.Path, version: str) -> None:
    lines = [f"// Generated by tools/vendor_icons.py from lucide-static {version}. Do not edit.\n"]
    for name in table_names(r'svg\("([a-z0-9-]+)"\)'):
        svg = (root / "icons" / f"{name}.svg").read_text()
        lines.append(f'{{"{name}", {cxx_raw(svg)}}},\n')
    (HERE / "src" / "generated" / "kiv_lucide_svgs.inc").write_text("".join(lines))


def write_material_code_points(root: pathlib.Path, version: str) -> None:
    glyphs = json.loads((root / "glyphmaps" / "MaterialIcons.json").read_text())
    by_name = {key.replace("-", "_"): value for key, value in glyphs.items()}
    lines = [f"// Generated by tools/vendor_icons.py from react-native-vector-icons {version}. Do not edit.\n"]
    for name in table_names(r'material\("([a-z0-9_]+)"'):
        if name not in by_name:
            sys.exit(f"vendor_icons: no Material glyph named {name}")
        lines.append(f'{{"{name}", {by_name[name]}}},\n')
    (HERE / "src" / "generated" / "kiv_material_code_points.inc").write_text("".join(lines))


def copy_fonts(work: pathlib.Path, roots: dict) -> None:
    fonts = HERE / "data" / "fonts"
    licences = HERE / "data" / "licences"
    for folder in (fonts, licences):
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
    vector = roots["react-native-vector-icons"]
    for family in VECTOR_FONTS:
        shutil.copyfile(vector / "Fonts" / f"{family}.ttf", fonts / f"{family}.ttf")
    material = roots["@material-design-icons/font"]
    for source, target in MATERIAL_FONTS.items():
        shutil.copyfile(material / source, fonts / target)
    notice = ["Icon drawings and glyph fonts vendored by pkg_icons/tools/vendor_icons.py.\n\n"]
    for name, root in roots.items():
        copy_licence(root / "LICENSE", licences / package_licence_name(name))
        notice.append(f"{name} {PACKAGES[name]}: {package_licence_name(name)}\n")
    notice.append("\nEach glyph font keeps the licence of its own project:\n")
    notice += font_licence_lines(work, fonts, licences)
    (licences / "NOTICE").write_text("".join(notice))


def copy_licence(source: pathlib.Path, target: pathlib.Path) -> None:
    """The text as published, its line ends made Unix ones (some packages publish CR LF)."""
    target.write_text(source.read_text(encoding="utf-8"), encoding="utf-8")


def package_licence_name(name: str) -> str:
    return name.replace("@", "").replace("/", "-") + ".LICENSE"


def font_licence_lines(work: pathlib.Path, fonts: pathlib.Path, licences: pathlib.Path) -> list:
    """Copies the fonts' licence files; the notice's lines that name them.

    Each font's line is followed by a line "text: <file>, from <package> <version>", or
    "text: none, ..." where that package publishes no licence file."""
    lines = []
    for font in FONT_LICENCES:
        source = f"{font.package} {font.version}"
        note = f" ({font.note})" if font.note else ""
        lines.append(f"  {font.fonts}: {font.licence}\n")
        if font.package in PACKAGES:
            assert font.version == PACKAGES[font.package] and font.licence_file == "LICENSE"
            lines.append(f"    text: {package_licence_name(font.package)}, from {source}{note}\n")
            continue
        root = npm_pack(work, font.package, font.version)
        if font.same_font is not None:
            published, vendored = font.same_font
            if (root / published).read_bytes() != (fonts / vendored).read_bytes():
                sys.exit(f"vendor_icons: {vendored} is not the font of {source}: pick its licence anew")
        if font.licence_file is None:
            if any(path.name.upper().startswith(("LICEN", "COPYING")) for path in root.rglob("*")):
                sys.exit(f"vendor_icons: {source} now ships a licence file: vendor it")
            lines.append(f"    text: none, {source} has no licence file{note}\n")
            continue
        file_name = font.fonts.split(" ")[0].removesuffix(",") + ".LICENSE"
        copy_licence(root / font.licence_file, licences / file_name)
        lines.append(f"    text: {file_name}, from {source}{note}\n")
    return lines


def main() -> None:
    with tempfile.TemporaryDirectory() as work_dir:
        work = pathlib.Path(work_dir)
        roots = fetch(work)
        copy_fonts(work, roots)
        write_lucide(roots["lucide-static"], PACKAGES["lucide-static"])
        write_material_code_points(roots["react-native-vector-icons"], PACKAGES["react-native-vector-icons"])


if __name__ == "__main__":
    main()
