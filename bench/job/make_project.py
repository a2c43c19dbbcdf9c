"""Makes a large production project for the job benchmark: 1,500 shops,
12 print products with 1 to 8 pages each (CMYK, a spot colour, trim and bleed
boxes), distribution lists of every route (most of them digital) and the
carrier's address list.

Usage: make_project.py <folder> [shops]. Prints the project folder.
"""
import os
import random
import subprocess
import sys

MM = 72 / 25.4
BLEED = 3 * MM

# stem, width, height (mm), pages, route
PRODUCTS = [
    ("folder_A5_148x210", 148, 210, 8, "digitaal"),
    ("flyer_A5_148x210", 148, 210, 2, "digitaal"),
    ("kaart_A6_105x148", 105, 148, 2, "digitaal"),
    ("brochure_A4_210x297", 210, 297, 6, "digitaal"),
    ("schapkaart_130x78", 130, 78, 1, "digitaal"),
    ("wobbler_100x100", 100, 100, 1, "digitaal"),
    ("raambiljet_A4_210x297", 210, 297, 1, "digitaal"),
    ("magazine_A4_210x297", 210, 297, 4, "digitaal"),
    ("affiche_A3_297x420", 297, 420, 1, "offset"),
    ("affiche_A2_420x594", 420, 594, 2, "offset"),
    ("spandoek_850x300", 850, 300, 1, "grootformaat"),
    ("stoepbordposter_594x840", 594, 840, 1, "grootformaat"),
]

# The digital lists and the products each distributes.
DIGITAAL_LISTS = [
    ("week01_folder_DZ", "DZ", [0, 1]),
    ("week01_kaart_DZ", "DZ", [2]),
    ("week01_brochure_DZ", "DZ", [3, 7]),
    ("week01_schap_EZ", "EZ", [4, 5]),
    ("week01_raam_EZ", "EZ", [6]),
]
PRINT_LISTS = [
    ("week01_affiche_A3_EZ", "EZ", "offset", [8]),
    ("week01_affiche_A2_DZ", "DZ", "offset", [9]),
    ("week01_spandoek_EZ", "EZ", "grootformaat", [10]),
    ("week01_stoepbord_EZ", "EZ", "grootformaat", [11]),
]


def page_postscript(width, height, page, pages, title):
    w, h = width * MM, height * MM
    return (
        f"<< /PageSize [{w + 2 * BLEED:.3f} {h + 2 * BLEED:.3f}] >> setpagedevice\n"
        f"[ /TrimBox [{BLEED:.3f} {BLEED:.3f} {w + BLEED:.3f} {h + BLEED:.3f}]"
        f" /BleedBox [0 0 {w + 2 * BLEED:.3f} {h + 2 * BLEED:.3f}] /PAGE pdfmark\n"
        f"0.05 0.1 0.3 0 setcmykcolor 0 0 {w + 2 * BLEED:.3f} {h + 2 * BLEED:.3f} rectfill\n"
        f"[/Separation (Bench Blue) /DeviceCMYK {{dup 0.9 mul exch dup 0.4 mul exch pop 0 exch 0}}]"
        f" setcolorspace 1 setcolor {BLEED + 10:.3f} {BLEED + 10:.3f} {w / 2:.3f} {h / 6:.3f} rectfill\n"
        f"0 0 0 1 setcmykcolor /Helvetica findfont 12 scalefont setfont\n"
        f"{BLEED + 12:.3f} {h - 20:.3f} moveto ({title} {page}/{pages}) show\n"
        f"0.6 0 0.2 0.1 setcmykcolor 1 setlinewidth {BLEED:.3f} {BLEED:.3f} moveto"
        f" {w + BLEED:.3f} {h + BLEED:.3f} lineto stroke\nshowpage\n")


def write_pdf(target, width, height, pages, title):
    ps = target + ".ps"
    with open(ps, "w") as f:
        f.write("%!PS\n")
        for page in range(1, pages + 1):
            f.write(page_postscript(width, height, page, pages, title))
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                    "-dAutoRotatePages=/None", "-sColorConversionStrategy=LeaveColorUnchanged",
                    "-o", target, ps], check=True)
    os.remove(ps)


def write_tsv(path, rows):
    width = max(len(row) for row in rows)
    with open(path, "w", encoding="utf-8") as f:
        for row in rows:
            f.write("\t".join(row + [""] * (width - len(row))) + "\n")


def main():
    folder = sys.argv[1]
    shop_count = int(sys.argv[2]) if len(sys.argv) > 2 else 1500
    random.seed(1500)
    project = os.path.join(folder, "Tovik", "2027", "week01")
    os.makedirs(os.path.join(project, "pdf"), exist_ok=True)
    for stem, width, height, pages, _ in PRODUCTS:
        write_pdf(os.path.join(project, "pdf", stem + ".pdf"), width, height, pages, stem)

    shops = [(f"{100000 + n:06d}", f"winkel-{n}", f"Winkel {n} Plaats {n % 97}")
             for n in range(1, shop_count + 1)]

    for name, sides, products in DIGITAAL_LISTS:
        output = f"stacks_{name}_{sides}_digitaal"
        rows = [["", "", "", "@path+" + output] + ["pdf"] * len(products),
                ["@vokId", "@vokLink", "@vokDescription", f"@file+{sides}+digitaal"] +
                [PRODUCTS[p][0] + ".pdf" for p in products]]
        for number, link, description in shops:
            # Most shops share one of a few distributions.
            counts = [random.choice([1, 1, 1, 2, 2, 3]) for _ in products]
            rows.append([number, link, description, f"STACK_{number}_{name}.pdf"] +
                        [str(c) for c in counts])
        write_tsv(os.path.join(project, name + "_verdeling.tsv"), rows)

    for name, sides, route, products in PRINT_LISTS:
        prefix = "drukken" if route == "offset" else "printen"
        rows = [["", "", "", f"@path+{prefix}_{name}_{sides}_{route}"] + ["pdf"] * len(products),
                ["@vokId", "@vokLink", "@vokDescription", f"@file+{sides}+{route}"] +
                [PRODUCTS[p][0] + ".pdf" for p in products]]
        for number, link, description in shops:
            rows.append([number, link, description, f"{number} {description}"] +
                        [str(random.randint(0, 12)) for _ in products])
        write_tsv(os.path.join(project, name + "_verdeling.tsv"), rows)

    with open(os.path.join(project, "week01_adressen.csv"), "w", encoding="utf-8") as f:
        header = ["Referentie", "Naam", "Filiaalnummer", "T.a.v.", "Straat", "Huisnummer",
                  "Toevoeging", "Postcode", "Plaats", "Land", "Adresregel 2", "Telefoon",
                  "E-mail", "Aantal pakketten", "Gewicht (kg)", "Product", "Inhoud",
                  "Afleverinstructie", "Referentie 2", "Verzenddatum"]
        lines = [";".join(header)]
        for number, link, description in shops:
            lines.append(";".join([
                f"W01-{number}", description, number, "Bedrijfsleider", "Dorpsstraat",
                str(int(number) % 300 + 1), "", f"{1000 + int(number) % 8999} AB",
                f"Plaats {int(number) % 97}", "NL", "", "030 123 4567", f"{link}@example.nl",
                "1", "2,5", "B2B", "Drukwerk", "", "W01", "04-01-2027"]))
        f.write("\n".join(lines))
    print(project)


if __name__ == "__main__":
    main()
