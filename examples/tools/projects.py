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


def fixture_of(verdeling, name):
    """A list of a project in another format than the form's tab-separated
    one (`name` ends in .csv, .xlsx or .ods): a fixture of the readers' tests,
    kept outside the example projects."""
    return {"name": name, "rows": verdeling["rows"], "sheet": verdeling["sheet"],
            "list": verdeling["name"]}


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
            "affiches_EZ_offset_verdeling.tsv", "drukken_EZ_offset", "EZ", "offset",
            FIETSPLEIN_SHOPS,
            {"3101": (20, 10), "3102": (25, 10), "3103": (15, 5), "3104": (10, 0),
             "3105": (15, 5), "3106": (20, 10), "3107": (30, 15), "3108": (25, 0),
             "3109": (10, 5), "3110": (15, 5)},
            [("pdf", "affiche_A3_297x420.pdf"), ("pdf", "raambiljet_A4_210x297.pdf")]),
        print_list(
            "buitenreclame_EZ_grootformaat_verdeling.tsv", "printen_EZ_grootformaat", "EZ",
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
        "fixtures": [fixture_of(lists[1], "affiches_EZ_offset_verdeling.csv"),
                     fixture_of(lists[2], "buitenreclame_EZ_grootformaat_verdeling.xlsx")],
        "spreadsheets": [],
        "carrier": {
            "name": "Fietsplein_week05_adressen.csv",
            "lines": carrier_lines(FIETSPLEIN_SHOPS + [FIETSPLEIN_NEW_SHOP], "W05",
                                   "01-02-2027", "fietsplein.example", "3,5", True),
        },
    }


# ----------------------------------------------------------------------------
# Tovik: a drugstore chain, spring campaign of week 3, with its shop-copies
# and extra receipt items spreadsheets.

TOVIK_SHOPS = [
    shop("001204", "Tovik Alkmaar", "alkmaar", "Langestraat", "52", "1811 JC", "Alkmaar",
         "072 511 4020", region="noord"),
    shop("001207", "Tovik Amsterdam Kalverstraat", "amsterdam-kalverstraat", "Kalverstraat",
         "118", "1012 PK", "Amsterdam", "020 624 3391", region="west",
         instruction="Levering vóór 10:00 via Rokin"),
    shop("001215", "Tovik Amsterdam Noord", "amsterdam-noord", "Buikslotermeerplein", "61",
         "1025 ET", "Amsterdam", "020 632 1450", region="west",
         address2="Winkelcentrum Boven 't Y"),
    shop("001222", "Tovik Breda", "breda", "Ginnekenstraat", "27", "4811 JE", "Breda",
         "076 521 6672", region="zuid"),
    shop("001230", "Tovik Delft", "delft", "Choorstraat", "14", "2611 JG", "Delft",
         "015 212 3304", region="west"),
    shop("001238", "Tovik Dordrecht", "dordrecht", "Voorstraat", "280", "3311 ET", "Dordrecht",
         "078 613 0819", region="west"),
    shop("001241", "Tovik Eindhoven", "eindhoven", "Rechtestraat", "33", "5611 GN", "Eindhoven",
         "040 244 7765", region="zuid"),
    shop("001250", "Tovik Groningen Herestraat", "groningen-herestraat", "Herestraat", "71",
         "9711 LD", "Groningen", "050 312 8896", region="noord"),
    shop("001256", "Tovik Haarlem", "haarlem", "Grote Houtstraat", "96", "2011 SR", "Haarlem",
         "023 531 2207", region="west"),
    shop("001263", "Tovik 's-Hertogenbosch", "den-bosch", "Hinthamerstraat", "45", "5211 MG",
         "'s-Hertogenbosch", "073 613 5548", region="zuid", suffix="B"),
    shop("001270", "Tovik Leeuwarden", "leeuwarden", "Nieuwestad", "88", "8911 CT",
         "Leeuwarden", "058 212 9930", region="noord"),
    shop("001274", "Tovik Leiden", "leiden", "Haarlemmerstraat", "152", "2312 GD", "Leiden",
         "071 512 4471", region="west"),
    shop("001281", "Tovik Maastricht", "maastricht", "Grote Staat", "19", "6211 CV",
         "Maastricht", "043 321 6650", region="zuid"),
    shop("001288", "Tovik Rotterdam Lijnbaan", "rotterdam-lijnbaan", "Lijnbaan", "74", "3012 EP",
         "Rotterdam", "010 411 2283", region="west"),
    shop("001295", "Tovik Tilburg", "tilburg", "Heuvelstraat", "102", "5038 AH", "Tilburg",
         "013 542 1176", region="zuid"),
    shop("001302", "Tovik Zwolle", "zwolle", "Diezerstraat", "60", "8011 RK", "Zwolle",
         "038 421 7794", region="noord"),
]
TOVIK_NEW_SHOP = shop("001310", "Tovik Almere", "almere", "Stadhuisplein", "8", "1315 HR",
                      "Almere", "036 533 0912")

TOVIK_SPOT = ("PANTONE 185 C", (0.0, 0.91, 0.76, 0.0))
TOVIK_KAARTEN_COUNTS = {
    # vitamines, zonnebrand, haarverzorging, regional insert; five shops of
    # region west share a distribution, Breda and Tilburg a smaller one
    "001204": (3, 1, 1, "inlegvel_regio_noord.pdf"),
    "001207": (6, 3, 2, "inlegvel_regio_west.pdf"),
    "001215": (4, 2, 2, "inlegvel_regio_west.pdf"),
    "001222": (3, 1, 2, "inlegvel_regio_zuid.pdf"),
    "001230": (4, 2, 2, "inlegvel_regio_west.pdf"),
    "001238": (4, 2, 2, "inlegvel_regio_west.pdf"),
    "001241": (4, 2, 1, "inlegvel_regio_zuid.pdf"),
    "001250": (5, 2, 2, "inlegvel_regio_noord.pdf"),
    "001256": (4, 2, 2, "inlegvel_regio_west.pdf"),
    "001263": (2, 2, 1, "inlegvel_regio_zuid.pdf"),
    "001270": (2, 1, 1, "inlegvel_regio_noord.pdf"),
    "001274": (4, 2, 2, "inlegvel_regio_west.pdf"),
    "001281": (3, 2, 0, "inlegvel_regio_zuid.pdf"),
    "001288": (5, 3, 2, "inlegvel_regio_west.pdf"),
    "001295": (3, 1, 2, "inlegvel_regio_zuid.pdf"),
    "001302": (3, 2, 1, "inlegvel_regio_noord.pdf"),
}
TOVIK_KAARTEN_TOPVEL = {"folder": "topvellen_A5_148x210", "suffix": "A5_kaarten",
                        "width": 148, "height": 210}


def tovik_shop_copies(other_promotion):
    header = ["Foldercode", "Formule", "Klantnummer", "Winkel", "Promotienaam en mechanisme",
              "Artikelnummer", "Omschrijving", "AdviesAantal", "AantalDefinitief", "Regio"]
    rows = [["Intekeningen detailoverzicht"], ["Periode: week 3 2027"], [], header]
    for number, s in enumerate(TOVIK_SHOPS):
        rows.append(["TVK2703", "Tovik", s["number"], s["name"],
                     "Winkelexemplaren Tovik folder week 3", "8712030",
                     "Tovik folder week 3 winkelexemplaren", "25", str(20 + (number * 7) % 21),
                     s["region"]])
    # Another promotion in the same export (the fixture's case): the form
    # keeps only the shop copies and warns.
    for s in TOVIK_SHOPS[1:13:4] if other_promotion else []:
        rows.append(["TVK2703", "Tovik", s["number"], s["name"],
                     "Tovik 1+1 gratis zonnebrand display", "8712118",
                     "Display zonnebrand 1+1 gratis", "1", "1", s["region"]])
    return pad(rows)


def tovik_shop_copies_sheets(other_promotion):
    return [("Intekeningen Detailoverzicht", tovik_shop_copies(other_promotion)),
            ("Toelichting", [["Export uit het intekenportaal, week 3 2027"]])]


def tovik():
    kaarten_files = [("pdf", "kaart_vitamines_150_hv_silk.pdf"),
                     ("pdf", "kaart_zonnebrand_150_hv_silk.pdf"),
                     ("pdf", "kaart_haarverzorging_150_hv_silk.pdf")]
    kaarten_titles = ["Kaart vitamines A5", "Kaart zonnebrand A5", "Kaart haarverzorging A5"]
    products = [
        product("kaart_vitamines_150_hv_silk", "Kaart vitamines A5", 148, 210, 1,
                (0.0, 0.05, 0.4, 0.0), TOVIK_SPOT),
        product("kaart_zonnebrand_150_hv_silk", "Kaart zonnebrand A5", 148, 210, 1,
                (0.0, 0.25, 0.6, 0.0), TOVIK_SPOT),
        product("kaart_haarverzorging_150_hv_silk", "Kaart haarverzorging A5", 148, 210, 1,
                (0.3, 0.1, 0.0, 0.0), TOVIK_SPOT),
        product("inlegvel_regio_noord", "Inlegvel regio noord", 148, 210, 1,
                (0.2, 0.0, 0.0, 0.0), TOVIK_SPOT, folder="inlegvellen"),
        product("inlegvel_regio_west", "Inlegvel regio west", 148, 210, 1,
                (0.0, 0.0, 0.2, 0.0), TOVIK_SPOT, folder="inlegvellen"),
        product("inlegvel_regio_zuid", "Inlegvel regio zuid", 148, 210, 1,
                (0.0, 0.2, 0.0, 0.0), TOVIK_SPOT, folder="inlegvellen"),
        product("schapstrook_vitamines_350x43", "Schapstrook vitamines", 350, 43, 1,
                (0.0, 0.05, 0.4, 0.0), TOVIK_SPOT),
        product("schapstrook_zonnebrand_350x43", "Schapstrook zonnebrand", 350, 43, 1,
                (0.0, 0.25, 0.6, 0.0), TOVIK_SPOT),
        product("folder_voorjaar_A4_210x297", "Folder voorjaar A4", 210, 297, 4,
                (0.0, 0.1, 0.1, 0.0), TOVIK_SPOT),
        product("actieflyer_A4_210x297", "Actieflyer A4", 210, 297, 2,
                (0.1, 0.0, 0.1, 0.0), TOVIK_SPOT),
        product("raamsticker_voorjaar_850x300", "Raamsticker voorjaar 850x300", 850, 300, 1,
                (0.0, 0.3, 0.3, 0.0), TOVIK_SPOT),
    ]
    lists = [
        digitaal_list(
            "kaarten_A5_148x210_DZZB_digitaal_verdeling.tsv", "stacks_A5_148x210_DZZB_digitaal",
            "DZZB", TOVIK_SHOPS, TOVIK_KAARTEN_COUNTS, kaarten_files, "A5_kaarten",
            topvel=TOVIK_KAARTEN_TOPVEL, merge="inlegvellen"),
        digitaal_list(
            "schapstroken_350x43_EZ_digitaal_verdeling.tsv", "stacks_350x43_EZ_digitaal", "EZ",
            TOVIK_SHOPS,
            {"001204": (4, 2), "001207": (8, 6), "001215": (6, 4), "001222": (4, 3),
             "001241": (6, 5), "001250": (7, 4), "001256": (5, 3), "001263": (3, 3),
             "001274": (5, 2), "001281": (4, 4), "001288": (8, 5), "001302": (3, 2)},
            [("pdf", "schapstrook_vitamines_350x43.pdf"),
             ("pdf", "schapstrook_zonnebrand_350x43.pdf")],
            "schapstroken_350x43", sheet="Schapstroken"),
        print_list(
            "folder_A4_210x297_DZBL_offset_verdeling.tsv", "drukken_A4_210x297_DZBL_offset",
            "DZBL", "offset", TOVIK_SHOPS,
            {s["number"]: (100 + (i * 37) % 160, (i * 29) % 110 if i % 5 else 0)
             for i, s in enumerate(TOVIK_SHOPS)},
            [("pdf", "folder_voorjaar_A4_210x297.pdf"), ("pdf", "actieflyer_A4_210x297.pdf")]),
        print_list(
            "raamstickers_850x300_EZ_grootformaat_verdeling.tsv", "printen_850x300_EZ_grootformaat",
            "EZ", "grootformaat", TOVIK_SHOPS,
            {"001207": (2,), "001222": (1,), "001241": (1,), "001250": (1,), "001288": (2,),
             "001302": (1,)},
            [("pdf", "raamsticker_voorjaar_850x300.pdf")]),
    ]
    extra_items = [["Relatienummer winkel", "Folderstandaard", "Prijsstickers zonnebrand",
                    "Schapwobbler vitamines"],
                   ["001207", "1", "", "2"], ["001215", "", "1", ""], ["001241", "1", "1", "1"],
                   ["001250", "", "", "2"], ["001263", "1", "", ""], ["001288", "2", "1", "1"],
                   ["001295", "", "1", ""], ["001302", "1", "", "1"]]
    return {
        "path": "2027/Tovik/week03/voorjaarsactie",
        "title": "Tovik voorjaarsactie week 3",
        "spot": TOVIK_SPOT,
        "products": products,
        "topvels": topvels_of(TOVIK_KAARTEN_COUNTS, TOVIK_SHOPS, TOVIK_KAARTEN_TOPVEL,
                              kaarten_files, kaarten_titles, "Voorjaarsactie week 3", pages=1),
        "lists": lists,
        "fixtures": [
            fixture_of(lists[1], "schapstroken_350x43_EZ_digitaal_verdeling.ods"),
            fixture_of(lists[3], "raamstickers_850x300_EZ_grootformaat_verdeling.csv"),
            {"name": "Tovik_winkelexemplaren_week03_andere_promotie.xlsx",
             "sheets": tovik_shop_copies_sheets(other_promotion=True)},
        ],
        "spreadsheets": [
            {"name": "klant/Tovik_winkelexemplaren_week03.xlsx",
             "sheets": tovik_shop_copies_sheets(other_promotion=False)},
            {"name": "klant/Tovik_extra_bon_items_week03.csv", "rows": extra_items,
             "separator": ";"},
        ],
        "carrier": {
            "name": "Tovik_week03_adressen.csv",
            "lines": carrier_lines(TOVIK_SHOPS + [TOVIK_NEW_SHOP], "W03", "18-01-2027",
                                   "tovik.example", "4,5", True),
        },
    }


# ----------------------------------------------------------------------------
# Bramwick: garden centres, garden season of week 7, with its extra receipt
# items spreadsheet; its carrier list comes in the 18-field layout.

BRAMWICK_SHOPS = [
    shop("000412", "Bramwick Assen", "assen", "Industrieweg", "12", "9403 AB", "Assen",
         "0592 34 1120"),
    shop("000418", "Bramwick Barneveld", "barneveld", "Nijkerkerweg", "88", "3772 JV",
         "Barneveld", "0342 41 5536"),
    shop("000425", "Bramwick Doetinchem", "doetinchem", "Keppelseweg", "301", "7001 CG",
         "Doetinchem", "0314 33 2470"),
    shop("000431", "Bramwick Emmen", "emmen", "Phoenixstraat", "5", "7812 BA", "Emmen",
         "0591 61 8803"),
    shop("000437", "Bramwick Gouda", "gouda", "Burgemeester Jamessingel", "2", "2803 PV",
         "Gouda", "0182 51 4409"),
    shop("000442", "Bramwick Hoorn", "hoorn", "Dampten", "9", "1624 NV", "Hoorn",
         "0229 21 7735", instruction="Afleveren bij de ingang van het tuincentrum, vóór 9:00"),
    shop("000448", "Bramwick Kampen", "kampen", "Haatlandhaven", "14", "8263 AM", "Kampen",
         "038 331 2258"),
    shop("000455", "Bramwick Roermond", "roermond", "Oranjelaan", "600", "6043 XT", "Roermond",
         "0475 33 6617"),
    shop("000461", "Bramwick Venlo", "venlo", "Eindhovenseweg", "104", "5912 EK", "Venlo",
         "077 354 0091"),
    shop("000467", "Bramwick Vlissingen", "vlissingen", "Gildeweg", "21", "4383 NJ",
         "Vlissingen", "0118 41 6624"),
    shop("000473", "Bramwick Waalwijk", "waalwijk", "Mr. van Coothstraat", "50", "5141 ER",
         "Waalwijk", "0416 33 5570"),
    shop("000479", "Bramwick Zoetermeer", "zoetermeer", "Australieweg", "3", "2719 EN",
         "Zoetermeer", "079 316 4482"),
]
BRAMWICK_NEW_SHOP = shop("000485", "Bramwick Heerenveen", "heerenveen", "Kanaalweg", "30",
                         "8443 AB", "Heerenveen", "0513 62 1187")

BRAMWICK_SPOT = ("PANTONE 349 C", (0.9, 0.12, 1.0, 0.58))
BRAMWICK_PRIJSKAARTJES_COUNTS = {
    # tuinplanten, dierenvoeding; five shops share a distribution
    "000412": (3, 1), "000418": (2, 1), "000425": (2, 2), "000431": (3, 2), "000437": (2, 1),
    "000442": (1, 1), "000448": (2, 1), "000455": (4, 2), "000461": (2, 1), "000467": (2, 0),
    "000473": (2, 1), "000479": (3, 0),
}
BRAMWICK_PRIJSKAARTJES_TOPVEL = {"folder": "topvellen_78x110", "suffix": "prijskaartjes_78x110",
                                 "width": 78, "height": 110}


def bramwick():
    files = [("pdf", "prijskaartjes_tuinplanten_78x110.pdf"),
             ("pdf", "prijskaartjes_dierenvoeding_78x110.pdf")]
    titles = ["Prijskaartjes tuinplanten", "Prijskaartjes dierenvoeding"]
    products = [
        product("prijskaartjes_tuinplanten_78x110", "Prijskaartjes tuinplanten", 78, 110, 4,
                (0.15, 0.0, 0.3, 0.0), BRAMWICK_SPOT),
        product("prijskaartjes_dierenvoeding_78x110", "Prijskaartjes dierenvoeding", 78, 110, 2,
                (0.0, 0.1, 0.3, 0.0), BRAMWICK_SPOT),
        product("poster_tuinseizoen_500x700", "Poster tuinseizoen 500x700", 500, 700, 1,
                (0.2, 0.0, 0.4, 0.0), BRAMWICK_SPOT),
        product("poster_moestuin_500x700", "Poster moestuin 500x700", 500, 700, 1,
                (0.1, 0.0, 0.6, 0.1), BRAMWICK_SPOT),
        product("insteekkaart_vaste_planten_480x345", "Insteekkaart vaste planten", 480, 345, 1,
                (0.3, 0.0, 0.3, 0.0), BRAMWICK_SPOT),
        product("insteekkaart_heesters_480x345", "Insteekkaart heesters", 480, 345, 1,
                (0.2, 0.0, 0.5, 0.0), BRAMWICK_SPOT),
    ]
    lists = [
        digitaal_list(
            "prijskaartjes_78x110_DZ_digitaal_verdeling.tsv", "stacks_78x110_DZ_digitaal", "DZ",
            BRAMWICK_SHOPS, BRAMWICK_PRIJSKAARTJES_COUNTS, files, "prijskaartjes_78x110",
            topvel=BRAMWICK_PRIJSKAARTJES_TOPVEL),
        print_list(
            "posters_500x700_EZ_grootformaat_verdeling.tsv", "printen_500x700_EZ_grootformaat",
            "EZ", "grootformaat", BRAMWICK_SHOPS,
            {"000412": (2, 1), "000418": (1, 1), "000425": (2, 0), "000437": (1, 1),
             "000455": (2, 2), "000461": (1, 0), "000473": (1, 1), "000479": (2, 1)},
            [("pdf", "poster_tuinseizoen_500x700.pdf"), ("pdf", "poster_moestuin_500x700.pdf")],
            sheet="Posters"),
        print_list(
            "insteekkaarten_480x345_EZ_offset_verdeling.tsv", "drukken_480x345_EZ_offset", "EZ",
            "offset", BRAMWICK_SHOPS,
            {s["number"]: (20 + (i * 13) % 60, 30 + (i * 17) % 50)
             for i, s in enumerate(BRAMWICK_SHOPS)},
            [("pdf", "insteekkaart_vaste_planten_480x345.pdf"),
             ("pdf", "insteekkaart_heesters_480x345.pdf")],
            meta=[["@meta+klant", "Bramwick"], ["@meta+actie", "Tuinseizoen week 7"]]),
    ]
    extra_items = [["Relatienummer winkel", "Prijskaarthouders", "Tuinfolder display",
                    "Ophangbeugels"],
                   ["000412", "25", "1", ""], ["000425", "", "1", "10"], ["000437", "50", "", ""],
                   ["000442", "25", "1", "10"], ["000455", "", "", "20"],
                   ["000467", "25", "", ""], ["000479", "50", "1", "10"]]
    return {
        "path": "2027/Bramwick/week07/tuinseizoen",
        "title": "Bramwick tuinseizoen week 7",
        "spot": BRAMWICK_SPOT,
        "products": products,
        "topvels": topvels_of(BRAMWICK_PRIJSKAARTJES_COUNTS, BRAMWICK_SHOPS,
                              BRAMWICK_PRIJSKAARTJES_TOPVEL, files, titles,
                              "Tuinseizoen week 7", pages=2),
        "lists": lists,
        "fixtures": [fixture_of(lists[1], "posters_500x700_EZ_grootformaat_verdeling.ods"),
                     fixture_of(lists[2], "insteekkaarten_480x345_EZ_offset_verdeling.xlsx")],
        "spreadsheets": [
            {"name": "klant/Bramwick_extra_bon_items_week07.ods",
             "sheets": [("Sheet1", extra_items)]},
        ],
        "carrier": {
            "name": "Bramwick_week07_adressen.csv",
            "lines": carrier_lines(BRAMWICK_SHOPS + [BRAMWICK_NEW_SHOP], "W07", "15-02-2027",
                                   "bramwick.example", "2,0", False),
        },
    }


def all_projects():
    return [fietsplein(), tovik(), bramwick()]
