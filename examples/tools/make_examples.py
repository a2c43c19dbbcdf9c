#!/usr/bin/python3
"""Regenerates the example projects below examples/orders.

Every file is made from the tables in examples/tools/projects.py: the print
PDFs with Ghostscript (PostScript in, PDF out) and pikepdf (page boxes,
fixed document info), the distribution lists and customer spreadsheets as
tsv, csv, xlsx (openpyxl) and ods (odfpy), and the carrier address lists.
The output is the same on every run, so a regeneration shows up in git only
where the tables changed.

The lists of the projects are tab-separated, as the form takes them; the
same tables in csv, xlsx and ods, and a shop-copies workbook that also holds
rows of another promotion, are the readers' fixtures in examples/fixtures.

Usage: examples/tools/make_examples.py [TARGET [FIXTURES]]
       (default: examples/orders and examples/fixtures)
"""

import csv
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import openpyxl
import pikepdf
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableCell, TableRow
from odf.text import P

import projects

MM = 72 / 25.4
BLEED_MM = 3.0
SLUG_MM = 7.0
FIXED_DATE = "2027-01-11T08:00:00Z"
FIXED_ZIP_TIME = (2027, 1, 11, 8, 0, 0)

# ----------------------------------------------------------------------------
# Print PDFs


def ps_string(text):
    """A PostScript string literal of Latin-1 text."""
    escaped = text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return "(" + escaped + ")"


def page_postscript(width_mm, height_mm, page):
    """One page: a CMYK background over the bleed, a band in the spot colour,
    crop marks in the registration colour and the page's text lines."""
    media_w = (width_mm + 2 * (BLEED_MM + SLUG_MM)) * MM
    media_h = (height_mm + 2 * (BLEED_MM + SLUG_MM)) * MM
    trim_x = (BLEED_MM + SLUG_MM) * MM
    trim_y = trim_x
    trim_w = width_mm * MM
    trim_h = height_mm * MM
    bleed = BLEED_MM * MM
    cyan, magenta, yellow, black = page["background"]
    spot_name, spot_cmyk = page["spot"]
    c, m, y, k = spot_cmyk
    size = min(trim_w, trim_h)
    title_size = max(6.0, min(size / 7.0, 48.0))
    text_size = max(5.0, title_size * 0.6)
    lines = [
        f"<< /PageSize [{media_w:.3f} {media_h:.3f}] >> setpagedevice",
        f"/spot [/Separation {ps_string(spot_name)} /DeviceCMYK "
        f"{{dup {c} mul exch dup {m} mul exch dup {y} mul exch {k} mul}}] def",
        "/registration [/Separation /All /DeviceCMYK {dup dup dup}] def",
        # background in process colours over trim and bleed
        f"{cyan} {magenta} {yellow} {black} setcmykcolor",
        f"{trim_x - bleed:.3f} {trim_y - bleed:.3f} {trim_w + 2 * bleed:.3f} "
        f"{trim_h + 2 * bleed:.3f} rectfill",
        # a band in the spot colour along the top edge, into the bleed
        "spot setcolorspace 1 setcolor",
        f"{trim_x - bleed:.3f} {trim_y + trim_h * 0.82:.3f} {trim_w + 2 * bleed:.3f} "
        f"{trim_h * 0.18 + bleed:.3f} rectfill",
    ]
    # crop marks in the slug, clear of the bleed
    mark_from = bleed + 1 * MM
    mark_to = bleed + SLUG_MM * MM - 1 * MM
    lines.append("registration setcolorspace 1 setcolor 0.25 setlinewidth")
    for corner_x, corner_y, sx, sy in (
        (trim_x, trim_y, -1, -1),
        (trim_x + trim_w, trim_y, 1, -1),
        (trim_x, trim_y + trim_h, -1, 1),
        (trim_x + trim_w, trim_y + trim_h, 1, 1),
    ):
        lines.append(
            f"newpath {corner_x + sx * mark_from:.3f} {corner_y:.3f} moveto "
            f"{corner_x + sx * mark_to:.3f} {corner_y:.3f} lineto stroke"
        )
        lines.append(
            f"newpath {corner_x:.3f} {corner_y + sy * mark_from:.3f} moveto "
            f"{corner_x:.3f} {corner_y + sy * mark_to:.3f} lineto stroke"
        )
    # text in process black, from the top of the area below the band
    lines.append("0 0 0 1 setcmykcolor")
    x = trim_x + size * 0.06
    y = trim_y + trim_h * 0.82 - title_size * 1.2
    for number, text in enumerate(page["lines"]):
        font = "/Helvetica-Bold" if number == 0 else "/Helvetica"
        font_size = title_size if number == 0 else text_size
        # Helvetica runs about 0.6 em per character: shrink a long line to the trim width
        font_size = min(font_size, trim_w * 0.88 / (0.6 * max(len(text), 1)))
        lines.append(f"{font} findfont {font_size:.2f} scalefont setfont")
        lines.append(f"{x:.3f} {y:.3f} moveto {ps_string(text)} show")
        y -= font_size * 1.3
    lines.append("showpage")
    return "\n".join(lines)


def write_pdf(target, width_mm, height_mm, pages, title):
    """A print PDF with MediaBox, BleedBox and TrimBox on every page."""
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "pages.ps")
        raw = os.path.join(scratch, "raw.pdf")
        with open(source, "w", encoding="latin-1") as out:
            for page in pages:
                out.write(page_postscript(width_mm, height_mm, page) + "\n")
        subprocess.run(
            [
                "gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                "-dCompatibilityLevel=1.6", "-dPDFSETTINGS=/prepress", "-dEmbedAllFonts=true",
                "-dSubsetFonts=true",
                "-sColorConversionStrategy=LeaveColorUnchanged", "-o", raw, source,
            ],
            check=True,
        )
        bleed = BLEED_MM * MM
        slug = SLUG_MM * MM
        trim_w = width_mm * MM
        trim_h = height_mm * MM
        media = [0, 0, round(trim_w + 2 * (bleed + slug), 3), round(trim_h + 2 * (bleed + slug), 3)]
        bleed_box = [round(slug, 3), round(slug, 3), round(slug + trim_w + 2 * bleed, 3),
                     round(slug + trim_h + 2 * bleed, 3)]
        trim_box = [round(slug + bleed, 3), round(slug + bleed, 3),
                    round(slug + bleed + trim_w, 3), round(slug + bleed + trim_h, 3)]
        with pikepdf.open(raw) as pdf:
            for page in pdf.pages:
                page.obj.MediaBox = pikepdf.Array(media)
                if "/CropBox" in page.obj:
                    del page.obj.CropBox
                page.obj.BleedBox = pikepdf.Array(bleed_box)
                page.obj.TrimBox = pikepdf.Array(trim_box)
            if "/Metadata" in pdf.Root:
                del pdf.Root.Metadata
            pdf.trailer.Info = pdf.make_indirect(pikepdf.Dictionary(
                Title=pikepdf.String(title),
                Creator=pikepdf.String("examples/tools/make_examples.py"),
                CreationDate=pikepdf.String("D:20270111080000Z"),
                ModDate=pikepdf.String("D:20270111080000Z"),
            ))
            boxed = os.path.join(scratch, "boxed.pdf")
            # the first half of the /ID from the file's title, the second from its
            # content (below), so a rerun writes the same bytes
            first = hashlib.md5((title + "/" + os.path.basename(target)).encode()).digest()
            pdf.trailer.ID = pikepdf.Array([pikepdf.String(first), pikepdf.String(first)])
            pdf.save(boxed, compress_streams=True)
        subprocess.run(["qpdf", "--deterministic-id", boxed, target], check=True)


def product_pages(product, customer):
    count = product["pages"]
    pages = []
    for number in range(1, count + 1):
        pages.append({
            "background": product["background"],
            "spot": product["spot"],
            "lines": [
                product["title"],
                f"{product['stem']} pagina {number} van {count}",
                customer,
            ],
        })
    return pages


def topvel_pages(topvel, spot):
    # a one-sided top sheet lists the stack's contents on its front
    contents = topvel["back"] if topvel["pages"] == 1 else []
    front = {
        "background": (0.0, 0.0, 0.0, 0.0),
        "spot": spot,
        "lines": [f"TOPVEL {topvel['shop']}"] + topvel["front"] + contents,
    }
    pages = [front]
    if topvel["pages"] == 2:
        pages.append({
            "background": (0.0, 0.0, 0.0, 0.0),
            "spot": spot,
            "lines": [f"TOPVEL {topvel['shop']} achterzijde"] + topvel["back"],
        })
    return pages


# ----------------------------------------------------------------------------
# Spreadsheets


def normalise_zip(path):
    """Rewrites a zip with fixed member dates and fixed document dates."""
    with zipfile.ZipFile(path) as source:
        members = [(info, source.read(info.filename)) for info in source.infolist()]
    with zipfile.ZipFile(path, "w") as target:
        for info, data in members:
            if info.filename in ("docProps/core.xml", "meta.xml"):
                data = re.sub(
                    rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z?",
                    FIXED_DATE.encode(), data)
            fixed = zipfile.ZipInfo(info.filename, FIXED_ZIP_TIME)
            fixed.compress_type = info.compress_type
            fixed.external_attr = 0o644 << 16
            target.writestr(fixed, data)


def cell_value(text):
    """Whole numbers become number cells; everything else stays text."""
    if re.fullmatch(r"[1-9][0-9]*|0", text):
        return int(text)
    return text


def write_tsv(path, rows):
    with open(path, "w", encoding="utf-8", newline="") as out:
        for row in rows:
            out.write("\t".join(row) + "\n")


def write_csv(path, rows, separator):
    buffer = io.StringIO()
    writer = csv.writer(buffer, delimiter=separator, lineterminator="\r\n")
    writer.writerows(rows)
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(buffer.getvalue())


def write_xlsx(path, sheets):
    workbook = openpyxl.Workbook()
    workbook.remove(workbook.active)
    for name, rows in sheets:
        sheet = workbook.create_sheet(name)
        for row in rows:
            sheet.append([cell_value(cell) for cell in row])
    workbook.properties.creator = "examples/tools/make_examples.py"
    workbook.save(path)
    normalise_zip(path)


def write_ods(path, sheets):
    document = OpenDocumentSpreadsheet()
    for name, rows in sheets:
        table = Table(name=name)
        for row in rows:
            table_row = TableRow()
            for cell in row:
                value = cell_value(cell)
                if isinstance(value, int):
                    table_cell = TableCell(valuetype="float", value=value)
                    table_cell.addElement(P(text=str(value)))
                elif value == "":
                    table_cell = TableCell()
                else:
                    table_cell = TableCell(valuetype="string")
                    table_cell.addElement(P(text=value))
                table_row.addElement(table_cell)
            table.addElement(table_row)
        document.spreadsheet.addElement(table)
    document.save(path)
    normalise_zip(path)


def write_table(path, rows, sheet_name, separator=","):
    """A table in the format of the file's extension."""
    extension = path.rsplit(".", 1)[-1]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if extension == "tsv":
        write_tsv(path, rows)
    elif extension == "csv":
        write_csv(path, rows, separator)
    elif extension == "xlsx":
        write_xlsx(path, [(sheet_name, rows)])
    elif extension == "ods":
        write_ods(path, [(sheet_name, rows)])
    else:
        raise ValueError("unknown table format: " + path)


# ----------------------------------------------------------------------------
# Projects


def write_spreadsheet(path, spreadsheet):
    """A table of "rows" (in "sheet", else "Sheet1") or a workbook of "sheets"."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if "sheets" in spreadsheet:
        writer = write_xlsx if path.endswith(".xlsx") else write_ods
        writer(path, spreadsheet["sheets"])
    else:
        write_table(path, spreadsheet["rows"], spreadsheet.get("sheet", "Sheet1"),
                    separator=spreadsheet.get("separator", ","))


def write_fixtures(target, project, of_list=None):
    """The readers' fixtures of the project made from the list `of_list`, or
    those of no list; in a folder of their own."""
    for fixture in project["fixtures"]:
        if fixture.get("list") == of_list:
            write_spreadsheet(os.path.join(target, fixture["name"]), fixture)


def make_project(target_root, fixtures_root, project):
    root = os.path.join(target_root, project["path"])
    if os.path.exists(root):
        shutil.rmtree(root)
    os.makedirs(root)
    customer_text = project["title"]
    for product in project["products"]:
        write_pdf(os.path.join(root, product["folder"], product["stem"] + ".pdf"),
                  product["width"], product["height"], product_pages(product, customer_text),
                  product["title"])
    for topvel in project["topvels"]:
        write_pdf(os.path.join(root, topvel["folder"], topvel["name"]),
                  topvel["width"], topvel["height"], topvel_pages(topvel, project["spot"]),
                  "Topvel " + topvel["shop"])
    # odfpy declares the namespaces of every element kind it has made so far:
    # the files are written in one fixed order, so each comes out the same.
    for verdeling in project["lists"]:
        write_table(os.path.join(root, verdeling["name"]), verdeling["rows"],
                    verdeling.get("sheet", "Verdeling"))
        write_fixtures(fixtures_root, project, verdeling["name"])
    for spreadsheet in project["spreadsheets"]:
        write_spreadsheet(os.path.join(root, spreadsheet["name"]), spreadsheet)
    write_fixtures(fixtures_root, project)
    with open(os.path.join(root, project["carrier"]["name"]), "w", encoding="utf-8",
              newline="") as out:
        out.write("\r\n".join(project["carrier"]["lines"]) + "\r\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "orders")
    fixtures = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "fixtures")
    if os.path.exists(fixtures):
        shutil.rmtree(fixtures)
    for project in projects.all_projects():
        make_project(target, fixtures, project)
        print("made", os.path.join(target, project["path"]))
    print("made", fixtures)


if __name__ == "__main__":
    main()
