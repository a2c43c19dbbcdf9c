#!/usr/bin/env python3
"""Draws the glyphs of the kit's imposition icon font, KivImpositionIcons.

Each glyph is a small line diagram on a 24-unit grid (a sheet or page, and the
marks that tell the option apart). Writes src/generated/kiv_imposition_svgs.inc:

  python3 pkg_icons/tools/draw_imposition_icons.py
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent.parent

# Code points from F101, in this order.
GLYPHS = """anchorCenterBottom anchorCenterCenter anchorCenterTop anchorHCenter anchorHLeft anchorHRight
anchorLeftBottom anchorLeftCenter anchorLeftTop anchorRightBottom anchorRightCenter anchorRightTop anchorVBottom
anchorVCenter anchorVTop bleed cropmarksOff cropmarksOn distributionBlackColumns distributionBlackRows
distributionBlack distributionColumns distributionRows distribution facingHeadToFoot facingHeadToHead
facingSideBySide facingWideHeadToFoot facingWideHeadToHead facingWideSideBySide flowdirectionHorizontal
flowdirectionVertical flowstartBottomLeft flowstartBottomRight flowstartGridBottomLeft flowstartGridBottomRight
flowstartGridTopLeft flowstartGridTopRight flowstartTopLeft flowstartTopRight impositionBottom
impositionCenterBottom impositionCenterCenter impositionCenterTop impositionCenter impositionLeftBottom
impositionLeftCenter impositionLeftTop impositionLeft impositionRightBottom impositionRightCenter
impositionRightTop impositionRight impositionTop interspaceHorizontal interspaceVertical interspace
locationBigLeftRight locationBigTopBottom locationLeftRight locationLightLeftRight locationLightNone
locationLightTopBottom locationNone locationTopBottom orientateEast orientateNorth orientateSouth orientateWest
pageboxesNo pageboxes positionLandscape positionPortrait rotateLeft rotateRight typeDoubleSided
typeSingleSided""".split()

X = {"Left": 6, "Center": 12, "H": 12, "Right": 18}
Y = {"Top": 6, "Center": 12, "V": 12, "Bottom": 18}
SHEET = '<rect x="3" y="3" width="18" height="18" rx="1"/>'


def rect(x, y, w, h, fill=False, extra=""):
    paint = ' fill="black"' if fill else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}"{paint}{extra}/>'


def line(x1, y1, x2, y2, extra=""):
    return f'<path d="M{x1} {y1}L{x2} {y2}"{extra}/>'


def arrow(x1, y1, x2, y2):
    dx, dy = (x2 > x1) - (x2 < x1), (y2 > y1) - (y2 < y1)
    head = f"M{x2 - 3 * dx + 3 * dy} {y2 - 3 * dy + 3 * dx}L{x2} {y2}L{x2 - 3 * dx - 3 * dy} {y2 - 3 * dy - 3 * dx}"
    return line(x1, y1, x2, y2) + f'<path d="{head}"/>'


def dot(x, y, r=2):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="black"/>'


def position(name, prefix):
    rest = name[len(prefix):]
    for h in ("Left", "Right", "Center"):
        if rest.startswith(h) and rest[len(h):] in Y:
            return X[h], Y[rest[len(h):]]
    if rest in ("Left", "Right"):
        return X[rest], 12
    if rest in ("Top", "Bottom"):
        return 12, Y[rest]
    return 12, 12


def page(x, y, w, h, head):
    """A page with a bar on its head side."""
    bars = {"top": line(x + 1, y + 2, x + w - 1, y + 2), "bottom": line(x + 1, y + h - 2, x + w - 1, y + h - 2)}
    return rect(x, y, w, h) + bars[head]


def draw(name):
    if name.startswith("anchor"):
        rest = name[len("anchor"):]
        if rest.startswith("H"):
            return SHEET + line(X[rest[1:]], 5, X[rest[1:]], 19, ' stroke-dasharray="2 2"')
        if rest.startswith("V"):
            return SHEET + line(5, Y[rest[1:]], 19, Y[rest[1:]], ' stroke-dasharray="2 2"')
        x, y = position(name, "anchor")
        return SHEET + dot(x, y, 2.5)
    if name.startswith("imposition"):
        band = {"impositionLeft": (4, 4, 5, 16), "impositionRight": (15, 4, 5, 16), "impositionTop": (4, 4, 16, 5),
                "impositionBottom": (4, 15, 16, 5), "impositionCenter": (7, 7, 10, 10)}
        if name in band:
            return SHEET + rect(*band[name], fill=True)
        x, y = position(name, "imposition")
        return SHEET + rect(x - 3, y - 3, 6, 6, fill=True)
    if name == "bleed":
        return rect(6, 6, 12, 12) + rect(2, 2, 20, 20, extra=' stroke-dasharray="2 2"')
    if name.startswith("cropmarks"):
        marks = "".join(line(*c) for c in [(2, 6, 5, 6), (6, 2, 6, 5), (22, 6, 19, 6), (18, 2, 18, 5),
                                              (2, 18, 5, 18), (6, 22, 6, 19), (22, 18, 19, 18), (18, 22, 18, 19)])
        body = rect(7, 7, 10, 10) + marks
        return body if name.endswith("On") else body + line(3, 21, 21, 3)
    if name.startswith("distribution"):
        black = "Black" in name
        cells = []
        if name.endswith("Columns"):
            cells = [rect(3 + 6 * i, 3, 5, 18, fill=black and i == 0) for i in range(3)]
        elif name.endswith("Rows"):
            cells = [rect(3, 3 + 6 * i, 18, 5, fill=black and i == 0) for i in range(3)]
        else:
            cells = [rect(3 + 6 * i, 3 + 6 * j, 5, 5, fill=black and i == j) for i in range(3) for j in range(3)]
        return "".join(cells)
    if name.startswith("facing"):
        wide = "Wide" in name
        w, h = (10, 7) if wide else (9, 14)
        y = 12 - h / 2 if not name.endswith(("HeadToHead", "HeadToFoot")) or wide else 1.5
        if name.endswith("SideBySide"):
            return page(12 - w - 0.5, 12 - h / 2, w, h, "top") + page(12.5, 12 - h / 2, w, h, "top")
        second = "bottom" if name.endswith("HeadToFoot") else "top"
        top_head = "bottom" if name.endswith("HeadToHead") else "top"
        h2 = min(h, 10)
        return page(12 - w / 2, 1.5, w, h2, top_head) + page(12 - w / 2, 12.5, w, h2, second)
    if name == "flowdirectionHorizontal":
        return arrow(3, 8, 21, 8) + arrow(3, 16, 21, 16)
    if name == "flowdirectionVertical":
        return arrow(8, 3, 8, 21) + arrow(16, 3, 16, 21)
    if name.startswith("flowstart"):
        grid = "Grid" in name
        corner = name.replace("flowstartGrid", "").replace("flowstart", "")
        x = 6 if "Left" in corner else 18
        y = 6 if "Top" in corner else 18
        body = SHEET
        if grid:
            body += line(12, 3, 12, 21) + line(3, 12, 21, 12)
        # The start corner and the way the flow leaves it.
        return body + dot(x, y, 2) + arrow(x, y, 12, y)
    if name.startswith("interspace"):
        if name.endswith("Horizontal"):
            return rect(2, 5, 7, 14) + rect(15, 5, 7, 14) + line(10, 12, 14, 12)
        if name.endswith("Vertical"):
            return rect(5, 2, 14, 7) + rect(5, 15, 14, 7) + line(12, 10, 12, 14)
        return rect(2, 2, 8, 8) + rect(14, 2, 8, 8) + rect(2, 14, 8, 8) + rect(14, 14, 8, 8)
    if name.startswith("location"):
        light = "Light" in name
        big = "Big" in name
        width = 3 if big else 1.5
        extra = ' stroke-dasharray="2 2"' if light else ""
        body = rect(6, 6, 12, 12, extra=extra)
        stroke = f' stroke-width="{width}"'
        if name.endswith("LeftRight"):
            body += line(3, 7, 3, 17, stroke) + line(21, 7, 21, 17, stroke)
        elif name.endswith("TopBottom"):
            body += line(7, 3, 17, 3, stroke) + line(7, 21, 17, 21, stroke)
        return body
    if name.startswith("orientate"):
        tip = {"East": (21, 12), "North": (12, 3), "South": (12, 21), "West": (3, 12)}[name[len("orientate"):]]
        return rect(7, 7, 10, 10) + arrow(12, 12, *tip)
    if name.startswith("pageboxes"):
        body = rect(2, 2, 20, 20) + rect(5, 5, 14, 14) + rect(8, 8, 8, 8)
        return body + line(2, 22, 22, 2) if name.endswith("No") else body
    if name == "positionLandscape":
        return rect(2, 6, 20, 12)
    if name == "positionPortrait":
        return rect(6, 2, 12, 20)
    if name.startswith("rotate"):
        if name.endswith("Left"):
            return '<path d="M7 8A7 7 0 1 1 5 14"/>' + '<path d="M3 4L7 8L3 10"/>'
        return '<path d="M17 8A7 7 0 1 0 19 14"/>' + '<path d="M21 4L17 8L21 10"/>'
    if name == "typeDoubleSided":
        return rect(4, 2, 12, 16) + '<path d="M8 22H20V6"/>'
    if name == "typeSingleSided":
        return rect(6, 2, 12, 20) + line(9, 7, 15, 7) + line(9, 11, 15, 11)
    raise SystemExit(f"draw_imposition_icons: no drawing for {name}")


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" '
            'stroke="black" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round">' + body + "</svg>")


def main():
    assert len(GLYPHS) == 77
    lines = ["// Generated by tools/draw_imposition_icons.py. Do not edit.\n"]
    for offset, name in enumerate(GLYPHS):
        lines.append(f'{{0x{0xF101 + offset:X}, R"svg({svg(draw(name))})svg"}},  // {name}\n')
    (HERE / "src" / "generated" / "kiv_imposition_svgs.inc").write_text("".join(lines))


if __name__ == "__main__":
    main()
