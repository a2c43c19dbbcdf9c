"""The three example projects as tables: shops, print products, distribution
lists, customer spreadsheets and carrier address lists.

A distribution list is built from a route ("digitaal", "offset",
"grootformaat"), its columns and one row of copy counts per shop; the tables
below say per list which shops share a distribution (the general package of a
digital list) and which shops are left out.
"""

CARRIER_HEADER_20 = [
    "Referentie", "Naam", "Filiaalnummer", "T.a.v.", "Straat", "Huisnummer", "Toevoeging",
    "Postcode", "Plaats", "Land", "Adresregel 2", "Telefoon", "E-mail", "Aantal pakketten",
    "Gewicht (kg)", "Product", "Inhoud", "Afleverinstructie", "Referentie 2", "Verzenddatum",
]
# The shorter layout lacks "Toevoeging" (field 7) and "Adresregel 2" (field 11).
CARRIER_HEADER_18 = [f for i, f in enumerate(CARRIER_HEADER_20, 1) if i not in (7, 11)]


def shop(number, name, link, street, house, postcode, place, phone, region="",
         suffix="", address2="", instruction=""):
    return {
        "number": number, "name": name, "link": link, "street": street, "house": house,
        "postcode": postcode, "place": place, "phone": phone, "region": region,
        "suffix": suffix, "address2": address2, "instruction": instruction,
    }


def product(stem, title, width, height, pages, background, spot, folder="pdf"):
    return {
        "stem": stem, "title": title, "width": width, "height": height, "pages": pages,
        "background": background, "spot": spot, "folder": folder,
    }


def carrier_lines(shops, week, date, domain, parcels_weight, long_layout):
    """The carrier's address list: one line per shop, sorted by postcode as
    the carrier's export delivers it."""
    header = CARRIER_HEADER_20 if long_layout else CARRIER_HEADER_18
    lines = [";".join(header)]
    for s in sorted(shops, key=lambda s: s["postcode"]):
        fields = [
            f"{week}-{s['number']}", s["name"], s["number"], "Bedrijfsleider", s["street"],
            s["house"], s["suffix"], s["postcode"], s["place"], "NL", s["address2"], s["phone"],
            f"{s['link']}@{domain}", "1", parcels_weight, "B2B", "Drukwerk", s["instruction"],
            week, date,
        ]
        if not long_layout:
            fields = [f for i, f in enumerate(fields, 1) if i not in (7, 11)]
        lines.append(";".join(fields))
    return lines


def digitaal_list(name, output, sides, shops, counts, files, stack_suffix, topvel=None,
                  merge=None, meta=(), sheet="Verdeling"):
    """A digital distribution list: shop columns, the stack names, the top
    sheets (when `topvel` names their folder), one column per print file and
    a "@merge" column (when `merge` names its folder).

    `counts` maps a shop number to its copies per file (and, with a merge
    column, the merge file's name as last entry)."""
    path_row = ["", "", "", "@path+" + output]
    header_row = ["@vokId", "@vokLink", "@vokDescription", f"@file+{sides}+digitaal"]
    if topvel:
        path_row.append(topvel["folder"])
        header_row.append("@topvel")
    for folder, file_name in files:
        path_row.append(folder)
        header_row.append(file_name)
    if merge:
        path_row.append(merge)
        header_row.append("@merge")
    rows = [list(m) for m in meta] + [path_row, header_row]
    for s in shops:
        if s["number"] not in counts:
            continue
        entry = counts[s["number"]]
        row = [s["number"], s["link"], s["name"], f"STACK_{s['number']}_{stack_suffix}.pdf"]
        if topvel:
            row.append(topvel_name(s, topvel))
        row += [str(count) for count in entry[: len(files)]]
        if merge:
            row.append(entry[len(files)])
        rows.append(row)
    return {"name": name, "rows": pad(rows), "sheet": sheet}


def print_list(name, output, sides, route, shops, counts, files, meta=(), sheet="Verdeling"):
    """An offset or large-format list: one print master per print file with
    the copies of all shops; the first column names each row after its shop."""
    path_row = ["", "", "", "@path+" + output] + [folder for folder, _ in files]
    header_row = ["@vokId", "@vokLink", "@vokDescription", f"@file+{sides}+{route}"]
    header_row += [file_name for _, file_name in files]
    rows = [list(m) for m in meta] + [path_row, header_row]
    for s in shops:
        if s["number"] not in counts:
            continue
        row = [s["number"], s["link"], s["name"], s["number"] + " " + s["place"]]
        row += [str(count) for count in counts[s["number"]]]
        rows.append(row)
    return {"name": name, "rows": pad(rows), "sheet": sheet}


def pad(rows):
    width = max(len(row) for row in rows)
    return [row + [""] * (width - len(row)) for row in rows]


def topvel_name(s, topvel):
    return f"TOPVEL_{s['number']}_{topvel['suffix']}.pdf"


def topvels_of(verdeling_counts, shops, topvel, files, titles, campaign, pages):
    """One top sheet per shop of a digital list, naming the shop, its
    address and what its stack holds."""
    sheets = []
    for s in shops:
        if s["number"] not in verdeling_counts:
            continue
        counts = verdeling_counts[s["number"]]
        contents = [f"{counts[i]} x {titles[i]}" for i in range(len(files)) if int(counts[i]) > 0]
        if len(counts) > len(files):
            contents.append("1 x " + counts[len(files)].rsplit(".", 1)[0])
        sheets.append({
            "folder": topvel["folder"], "name": topvel_name(s, topvel), "shop": s["number"],
            "width": topvel["width"], "height": topvel["height"], "pages": pages,
            "front": [s["name"], f"{s['street']} {s['house']}{s['suffix']}",
                      f"{s['postcode']} {s['place']}", campaign],
            "back": ["Inhoud stapel:"] + contents,
        })
    return sheets


# ----------------------------------------------------------------------------
# Generic: Fietsplein, a chain of bicycle shops, spring campaign of week 5.

FIETSPLEIN_SHOPS = [
    shop("3101", "Fietsplein Amersfoort", "amersfoort", "Utrechtseweg", "112", "3818 EP",
         "Amersfoort", "033 461 2210"),
    shop("3102", "Fietsplein Apeldoorn", "apeldoorn", "Hoofdstraat", "45", "7311 KA",
         "Apeldoorn", "055 521 3390"),
    shop("3103", "Fietsplein Deventer", "deventer", "Brink", "23", "7411 BT", "Deventer",
         "0570 61 4477"),
    shop("3104", "Fietsplein Ede", "ede", "Grotestraat", "88", "6711 AN", "Ede",
         "0318 61 2045", instruction="Laden en lossen achterom"),
    shop("3105", "Fietsplein Harderwijk", "harderwijk", "Bruggestraat", "14", "3841 CN",
         "Harderwijk", "0341 41 7788"),
    shop("3106", "Fietsplein Hilversum", "hilversum", "Kerkstraat", "61", "1211 CM",
         "Hilversum", "035 621 9050", suffix="A"),
    shop("3107", "Fietsplein Nijmegen", "nijmegen", "Molenstraat", "130", "6511 HK",
         "Nijmegen", "024 322 6610"),
    shop("3108", "Fietsplein Utrecht Oudegracht", "utrecht-oudegracht", "Oudegracht", "201",
         "3511 NH", "Utrecht", "030 231 8842", address2="Werfkelder"),
    shop("3109", "Fietsplein Veenendaal", "veenendaal", "Hoofdstraat", "77", "3901 AG",
         "Veenendaal", "0318 52 3316"),
    shop("3110", "Fietsplein Zutphen", "zutphen", "Beukerstraat", "9", "7201 LA", "Zutphen",
         "0575 51 2290"),
]
# A new shop: on the carrier's list, not yet in any distribution.
FIETSPLEIN_NEW_SHOP = shop("3111", "Fietsplein Zeist", "zeist", "Slotlaan", "150", "3701 GM",
                           "Zeist", "030 691 4401")

FIETSPLEIN_SPOT = ("PANTONE 354 C", (0.91, 0.0, 0.86, 0.0))
FIETSPLEIN_FOLDER_COUNTS = {
    # lentefolder, fietsroutekaart; 3101, 3103, 3105 and 3108 share a distribution
    "3101": (3, 1), "3102": (5, 2), "3103": (3, 1), "3104": (2, 0), "3105": (3, 1),
    "3106": (4, 2), "3107": (6, 2), "3108": (3, 1), "3109": (2, 1), "3110": (4, 0),
}
FIETSPLEIN_FOLDER_TOPVEL = {"folder": "topvellen_A5_148x210", "suffix": "lentefolder_A5",
                            "width": 148, "height": 210}


def fietsplein():
    files = [("pdf", "lentefolder_A5_148x210.pdf"), ("pdf", "fietsroutekaart_A5_148x210.pdf")]
    titles = ["Lentefolder A5", "Fietsroutekaart A5"]
    products = [
        product("lentefolder_A5_148x210", "Lentefolder A5", 148, 210, 4,
                (0.0, 0.1, 0.3, 0.0), FIETSPLEIN_SPOT),
        product("fietsroutekaart_A5_148x210", "Fietsroutekaart A5", 148, 210, 2,
                (0.2, 0.0, 0.2, 0.0), FIETSPLEIN_SPOT),
        product("affiche_A3_297x420", "Affiche lenteactie A3", 297, 420, 1,
                (0.0, 0.2, 0.6, 0.0), FIETSPLEIN_SPOT),
        product("raambiljet_A4_210x297", "Raambiljet A4", 210, 297, 1,
                (0.1, 0.0, 0.5, 0.0), FIETSPLEIN_SPOT),
        product("spandoek_lenteactie_850x300", "Spandoek lenteactie 850x300", 850, 300, 1,
                (0.0, 0.3, 0.8, 0.0), FIETSPLEIN_SPOT),
        product("stoepbordposter_594x840", "Stoepbordposter 594x840", 594, 840, 1,
                (0.3, 0.0, 0.6, 0.0), FIETSPLEIN_SPOT),
    ]
    lists = [
        digitaal_list(
            "lentefolder_A5_148x210_DZ_digitaal_verdeling.tsv", "stacks_A5_148x210_DZ_digitaal",
            "DZ", FIETSPLEIN_SHOPS, FIETSPLEIN_FOLDER_COUNTS, files, "lentefolder_A5",
            topvel=FIETSPLEIN_FOLDER_TOPVEL,
            meta=[["@meta+klant", "Fietsplein"], ["@meta+actie", "Lenteactie week 5"]]),
        print_list(
            "affiches_EZ_offset_verdeling.csv", "drukken_EZ_offset", "EZ", "offset",
            FIETSPLEIN_SHOPS,
            {"3101": (20, 10), "3102": (25, 10), "3103": (15, 5), "3104": (10, 0),
             "3105": (15, 5), "3106": (20, 10), "3107": (30, 15), "3108": (25, 0),
             "3109": (10, 5), "3110": (15, 5)},
            [("pdf", "affiche_A3_297x420.pdf"), ("pdf", "raambiljet_A4_210x297.pdf")]),
        print_list(
            "buitenreclame_EZ_grootformaat_verdeling.xlsx", "printen_EZ_grootformaat", "EZ",
            "grootformaat", FIETSPLEIN_SHOPS,
            {"3101": (0, 2), "3102": (1, 1), "3104": (2, 0), "3107": (1, 2), "3108": (0, 1),
             "3110": (1, 0)},
            [("pdf", "spandoek_lenteactie_850x300.pdf"), ("pdf", "stoepbordposter_594x840.pdf")]),
    ]
    return {
        "path": "2027/Fietsplein/week05/lenteactie",
        "title": "Fietsplein lenteactie week 5",
        "spot": FIETSPLEIN_SPOT,
        "products": products,
        "topvels": topvels_of(FIETSPLEIN_FOLDER_COUNTS, FIETSPLEIN_SHOPS,
                              FIETSPLEIN_FOLDER_TOPVEL, files, titles,
                              "Lenteactie week 5", pages=2),
        "lists": lists,
        "spreadsheets": [],
        "carrier": {
            "name": "Fietsplein_week05_adressen.csv",
            "lines": carrier_lines(FIETSPLEIN_SHOPS + [FIETSPLEIN_NEW_SHOP], "W05",
                                   "01-02-2027", "fietsplein.example", "3,5", True),
        },
    }


def all_projects():
    return [fietsplein()]
