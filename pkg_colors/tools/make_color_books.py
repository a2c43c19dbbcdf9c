#!/usr/bin/env python3
"""Computes the colour values of the four colour books and writes them to
pkg_colors/data as tab-separated rows (hex, sort key, display name) in the
books' final order.

The values are our own: every page of a book is a ramp of one hue from light
to dark. A handful of rows have fixed values; a page that holds such a row
takes its hue, saturation and lightness range from it. The uncoated twin of a
page is a little lighter and duller than the coated one. Collisions are
resolved by nudging a channel until the value is unused in the book pair.

Deterministic: running it again writes the same files.
"""
import colorsys
import math
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# --- fixed rows --------------------------------------------------------------

PROCESS_FIXED = {
    "U": {(1, 1): "FCFAF1", (1, 2): "FDF8E1", (1, 3): "FFF7C7", (1, 16): "D1BC36",
          (2, 1): "F1EABE", (45, 16): "BD514F", (99, 16): "524A6E",
          (100, 1): "DFDCE6", (100, 10): "B1ACC3", (179, 1): "F5F5F1",
          (179, 14): "5B5754", (179, 15): "56524E", (179, 16): "544F4B"},
    "C": {(1, 1): "F8F7F2", (1, 2): "F9F6E7", (1, 3): "FAF4D3", (1, 10): "F2EBC2",
          (1, 16): "DFCB00", (2, 1): "F1EBC9", (45, 16): "C03C2A", (99, 16): "382E73",
          (100, 1): "E1E0E9", (100, 9): "D4D4E2", (100, 10): "B7B7CF",
          (179, 1): "F2F1F0", (179, 14): "474647", (179, 15): "363434",
          (179, 16): "2D2A29"},
}

GUIDE_FIXED = {
    "C": {"100": "F6EB61", "185": "E4002B", "7771": "4E4934", "Black": "2D2926",
          "Cool Gray 1": "D9D9D6", "Cool Gray 10": "63666A", "Yellow": "FEDD00",
          "Reflex Blue": "001489"},
    "U": {"100": "FEF380", "185": "F15060", "7771": "67655A", "Cool Gray 1": "DAD9D6",
          "Cool Gray 10": "818387", "Yellow": "FFE800", "Process Blue": "0083C3",
          "282": "434967"},
}

# --- colour arithmetic -------------------------------------------------------

def to_hex(rgb):
    return "".join("%02X" % max(0, min(255, int(round(v * 255)))) for v in rgb)

def from_hex(h):
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))

def hsl(h, s, l):
    return colorsys.hls_to_rgb((h % 360) / 360, max(0.0, min(1.0, l)), max(0.0, min(1.0, s)))

def hsl_of(hexval):
    h, l, s = colorsys.rgb_to_hls(*from_hex(hexval))
    return h * 360, s, l

# An uncoated print is lighter and duller than the same ink on coated paper.
def uncoated_of(h, s, l):
    return h, s * 0.78, l + (1 - l) * 0.16

def coated_of(h, s, l):
    return h, min(1.0, s / 0.78), max(0.0, (l - 0.16) / 0.84)

def chroma(hexval):
    _, s, l = hsl_of(hexval)
    return s * (1 - abs(2 * l - 1))

# --- pages -------------------------------------------------------------------

class Page:
    """A ramp of one hue: hue, saturation and the lightness of its first and
    last slot, in coated terms."""

    def __init__(self, hue, sat, light, dark):
        self.hue, self.sat, self.light, self.dark = hue, sat, light, dark

    def value(self, pos, size, suffix):
        t = pos / (size - 1) if size > 1 else 0.0
        l = self.light + (self.dark - self.light) * (t ** 0.92)
        # Pale tints carry a little less colour than the full shades.
        s = self.sat * (0.75 + 0.25 * t)
        h, s2, l2 = (self.hue, s, l) if suffix == "C" else uncoated_of(self.hue, s, l)
        return to_hex(hsl(h, s2, l2))

def fit_page(page, anchors, size):
    """Moves a planned page onto its fixed rows: hue and saturation of the most
    colourful one, lightness range through their lightnesses."""
    if not anchors:
        return page
    coated = []
    for pos, suffix, hexval in anchors:
        h, s, l = hsl_of(hexval)
        if suffix == "U":
            h, s, l = coated_of(h, s, l)
        coated.append((pos, h, s, l, chroma(hexval)))
    best = max(coated, key=lambda a: a[4])
    hue, sat = best[1], best[2] / (0.75 + 0.25 * (best[0] / (size - 1)))
    span = page.light - page.dark
    if len(set(a[0] for a in coated)) >= 2:
        # Least squares line of lightness over position.
        n = len(coated)
        mx = sum(a[0] for a in coated) / n
        my = sum(a[3] for a in coated) / n
        sxx = sum((a[0] - mx) ** 2 for a in coated)
        slope = sum((a[0] - mx) * (a[3] - my) for a in coated) / sxx if sxx else 0
        light = my - slope * mx
        dark = light + slope * (size - 1)
    else:
        pos, l = coated[0][0], coated[0][3]
        light = l + span * pos / (size - 1)
        dark = light - span
    light = min(0.97, light)
    # Without a fixed last slot the ramp still runs well down into the darks.
    least_span = 0.25 if any(a[0] == size - 1 for a in coated) else 0.45
    dark = max(0.06, min(dark, light - least_span))
    return Page(hue, min(1.0, sat), light, dark)

SAT_CYCLE = [0.92, 0.62, 0.78, 0.42, 0.86, 0.55, 0.70, 0.30]

def planned_page(k, count, start_hue, neutral_tail=0):
    """Page k of a series of count pages: the hue falls once around the wheel;
    the last neutral_tail pages are greys and earth tones."""
    chromatic = count - neutral_tail
    if k < chromatic:
        hue = start_hue - 360.0 * k / chromatic
        sat = SAT_CYCLE[k % len(SAT_CYCLE)]
        dark = 0.22 + 0.16 * sat
        return Page(hue, sat, 0.93, dark)
    j = k - chromatic
    hue = 20 + 230 * ((j * 7) % neutral_tail) / neutral_tail
    sat = 0.04 + 0.16 * ((j * 3) % 5) / 4
    return Page(hue, sat, 0.94, 0.16 + 0.02 * (j % 4))

# --- uniqueness --------------------------------------------------------------

NUDGES = [(dr, dg, db) for d in range(1, 8)
          for dr, dg, db in ((0, 0, d), (0, 0, -d), (0, d, 0), (0, -d, 0), (d, 0, 0), (-d, 0, 0))]

def make_unique(rows_by_suffix, fixed_values):
    """rows_by_suffix: {suffix: [[hex, sortName, colorName, fixed], ...]}.
    Values unique across both books and apart from every fixed value."""
    used = set(fixed_values)
    assert len(used) == len(fixed_values), "fixed rows repeat a value"
    for suffix in ("C", "U"):
        for row in rows_by_suffix[suffix]:
            if row[3]:
                continue
            r, g, b = (int(row[0][i:i + 2], 16) for i in (0, 2, 4))
            candidate = row[0]
            for dr, dg, db in [(0, 0, 0)] + NUDGES:
                if candidate not in used:
                    break
                nr, ng, nb = r + dr, g + dg, b + db
                if all(0 <= v <= 255 for v in (nr, ng, nb)):
                    candidate = "%02X%02X%02X" % (nr, ng, nb)
            assert candidate not in used, row
            row[0] = candidate
            used.add(candidate)

# --- process colour books ----------------------------------------------------

def process_books():
    pages, size = 179, 16
    # Hue falls from yellow through red and purple to blue (pages 1 to 100),
    # then on through green and yellow to the earth tones; the last pages are
    # greys.
    rows = {"C": [], "U": []}
    plan = []
    for p in range(1, pages + 1):
        if p <= 100:
            page = planned_page(p - 1, 100, 55)
            page.hue = 55 - 305.0 * (p - 1) / 99
        else:
            page = planned_page(p - 101, 79, 250 - 360, neutral_tail=24)
            if p - 101 < 55:
                page.hue = -110 - 200.0 * (p - 101) / 54
        anchors = [(c - 1, s, PROCESS_FIXED[s][(p, c)])
                   for s in ("C", "U") for c in range(1, size + 1) if (p, c) in PROCESS_FIXED[s]]
        plan.append(fit_page(page, anchors, size))
    for suffix in ("C", "U"):
        for p in range(1, pages + 1):
            for c in range(1, size + 1):
                fixed = PROCESS_FIXED[suffix].get((p, c))
                hexval = fixed or plan[p - 1].value(c - 1, size, suffix)
                rows[suffix].append([hexval, "P %03d-%02d %s" % (p, c, suffix),
                                     "P %d-%d %s" % (p, c, suffix), bool(fixed)])
    fixed_values = list(PROCESS_FIXED["C"].values()) + list(PROCESS_FIXED["U"].values())
    make_unique(rows, fixed_values)
    return rows

# --- guide colour books ------------------------------------------------------

RUNS = ("100-587, 600-732, 1205, 1215, 1225, 1235, 1245, 1255, 1265, 1345, 1355, 1365, "
        "1375, 1385, 1395, 1405, 1485, 1495, 1505, 1525, 1535, 1545, 1555, 1565, 1575, "
        "1585, 1595, 1605, 1615, 1625, 1635, 1645, 1655, 1665, 1675, 1685, 1765, 1767, "
        "1775, 1777, 1785, 1787-1788, 1795, 1797, 1805, 1807, 1815, 1817, 1895, 1905, "
        "1915, 1925, 1935, 1945, 1955, 2001-2479, 2562-2563, 2567, 2572-2573, 2577, "
        "2582-2583, 2587, 2592-2593, 2597, 2602-2603, 2607, 2612-2613, 2617, 2622-2623, "
        "2627, 2635, 2645, 2655, 2665, 2685, 2695, 2705-2708, 2715-2718, 2725-2728, "
        "2735-2736, 2738, 2745-2748, 2755-2758, 2765-2768, 2905, 2915, 2925, 2935, 2945, "
        "2955, 2965, 2975, 2985, 2995, 3005, 3015, 3025, 3035, 3105, 3115, 3125, 3135, "
        "3145, 3155, 3165, 3242, 3245, 3248, 3252, 3255, 3258, 3262, 3265, 3268, 3272, "
        "3275, 3278, 3282, 3285, 3288, 3292, 3295, 3298, 3302, 3305, 3308, 3375, 3385, "
        "3395, 3405, 3415, 3425, 3435, 3500-3501, 3506-3508, 3514-3517, 3519-3520, "
        "3522-3524, 3526-3527, 3529, 3533-3539, 3541-3547, 3551, 3553, 3555-3561, 3564, "
        "3566, 3568, 3570, 3572, 3574-3575, 3577, 3581-3584, 3588, 3590-3591, 3593, "
        "3595-3597, 3599, 3935, 3945, 3955, 3965, 3975, 3985, 3995, 4001-4294, 4485, "
        "4495, 4505, 4515, 4525, 4535, 4545, 4625, 4635, 4645, 4655, 4665, 4675, 4685, "
        "4695, 4705, 4715, 4725, 4735, 4745, 4755, 4975, 4985, 4995, 5005, 5015, 5025, "
        "5035, 5115, 5125, 5135, 5145, 5155, 5165, 5175, 5185, 5195, 5205, 5215, 5225, "
        "5235, 5245, 5255, 5265, 5275, 5285, 5295, 5305, 5315, 5395, 5405, 5415, 5425, "
        "5435, 5445, 5455, 5463, 5467, 5473, 5477, 5483, 5487, 5493, 5497, 5503, 5507, "
        "5513, 5517, 5523, 5527, 5535, 5545, 5555, 5565, 5575, 5585, 5595, 5605, 5615, "
        "5625, 5635, 5645, 5655, 5665, 5743, 5747, 5753, 5757, 5763, 5767, 5773, 5777, "
        "5783, 5787, 5793, 5797, 5803, 5807, 5815, 5825, 5835, 5845, 5855, 5865, 5875, "
        "7401-7771")

def guide_numbers():
    numbers = []
    for item in RUNS.split(", "):
        lo, _, hi = item.partition("-")
        numbers.extend(range(int(lo), int(hi or lo) + 1))
    assert len(numbers) == 2094 and numbers == sorted(set(numbers))
    return numbers

def guide_pages(numbers):
    """Pages of at most seven numbers; a page also ends at a gap of more than
    ten and where the first two digits of a four-digit number change series."""
    pages, page = [], []
    for n in numbers:
        if page and (len(page) == 7 or n - page[-1] > 10 or n // 1000 != page[-1] // 1000):
            pages.append(page)
            page = []
        page.append(n)
    pages.append(page)
    return pages

def series_of(n):
    return 0 if n < 600 else 1 if n < 1000 else n // 1000 + 1

# Named basics in coated terms: hue, saturation, lightness.
BASICS = {
    "Yellow 012": (52, 1.0, 0.47), "Bright Red": (8, 0.98, 0.52), "Pink": (322, 0.78, 0.55),
    "Medium Purple": (268, 0.55, 0.36), "Dark Blue": (234, 0.86, 0.30), "Yellow": (52, 1.0, 0.5),
    "Orange 021": (24, 1.0, 0.5), "Warm Red": (4, 0.93, 0.57), "Red 032": (356, 0.91, 0.58),
    "Rubine Red": (336, 1.0, 0.42), "Rhodamine Red": (318, 0.86, 0.51), "Purple": (296, 0.62, 0.50),
    "Violet": (262, 0.80, 0.40), "Blue 072": (232, 1.0, 0.33), "Reflex Blue": (228, 1.0, 0.27),
    "Process Blue": (200, 1.0, 0.38), "Green": (162, 1.0, 0.33), "Black": (24, 0.08, 0.16),
    "Black 2": (52, 0.18, 0.17), "Black 3": (150, 0.14, 0.14), "Black 4": (22, 0.24, 0.15),
    "Black 5": (336, 0.22, 0.16), "Black 6": (214, 0.36, 0.10), "Black 7": (30, 0.04, 0.22),
}
for i in range(1, 12):
    BASICS["Cool Gray %d" % i] = (220, 0.05, 0.86 - 0.05 * (i - 1))
    BASICS["Warm Gray %d" % i] = (34, 0.10, 0.84 - 0.047 * (i - 1))

def guide_sort_key(name, suffix):
    if name[0].isdigit():
        return "%04d %s" % (int(name), suffix)
    words = name.split(" ")
    if suffix == "U" and words[-2:-1] == ["Gray"] and len(words[-1]) == 1:
        return "%s %02d %s" % (" ".join(words[:-1]), int(words[-1]), suffix)
    return "%s %s" % (name, suffix)

def guide_books():
    numbers = guide_numbers()
    pages = guide_pages(numbers)
    per_series = {}
    for page in pages:
        per_series.setdefault(series_of(page[0]), []).append(page)
    values = {"C": {}, "U": {}}
    for series, series_pages in sorted(per_series.items()):
        start = 56 - 37 * series
        for k, page in enumerate(series_pages):
            plan = planned_page(k, len(series_pages), start, neutral_tail=len(series_pages) // 6)
            size = max(len(page), 2)
            anchors = [(page.index(n), s, GUIDE_FIXED[s][str(n)])
                       for s in ("C", "U") for n in page if str(n) in GUIDE_FIXED[s]]
            plan = fit_page(plan, anchors, size)
            # A short page still spans a ramp of seven.
            span = 7 if len(page) < 7 else len(page)
            for i, n in enumerate(page):
                for s in ("C", "U"):
                    values[s][str(n)] = plan.value(i, span, s)
    for name, (h, sat, l) in BASICS.items():
        values["C"][name] = to_hex(hsl(h, sat, l))
        values["U"][name] = to_hex(hsl(*uncoated_of(h, sat, l)))
    rows = {"C": [], "U": []}
    for s in ("C", "U"):
        for name, hexval in values[s].items():
            fixed = GUIDE_FIXED[s].get(name)
            rows[s].append([fixed or hexval, guide_sort_key(name, s), "%s %s" % (name, s), bool(fixed)])
        rows[s].sort(key=lambda r: r[1].lower())
    fixed_values = list(GUIDE_FIXED["C"].values()) + list(GUIDE_FIXED["U"].values())
    make_unique(rows, fixed_values)
    return rows

def write(name, rows):
    with open(os.path.join(DATA, name), "w") as f:
        f.write("# hex\tsort key\tdisplay name, in sort order; made by tools/make_color_books.py\n")
        for hexval, key, display, _ in rows:
            f.write("%s\t%s\t%s\n" % (hexval, key, display))

def main():
    process = process_books()
    guide = guide_books()
    write("process_coated.tsv", process["C"])
    write("process_uncoated.tsv", process["U"])
    write("guide_coated.tsv", guide["C"])
    write("guide_uncoated.tsv", guide["U"])

if __name__ == "__main__":
    main()
