"""Makes the print-like source PDFs with Ghostscript and writes the plans.

Two plans, each as one plan file per peer: "random" places pages picked at
random; "bundle" deals shops' bundles (page 1 x copies, page 2 x copies, ...)
into stacks, several shops to a stack and a run split where a stack ends."""
import os
import random
import subprocess
import sys

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
random.seed(7)
sizes = [(595.276, 841.89), (419.528, 595.276)]  # A4, A5
sources = []
for i in range(20):
    w, h = sizes[i % 2]
    jpeg = os.path.join(folder, f"photo{i}.jpg")
    side = 460 + 24 * i  # 0.5 to 2 MB of CMYK JPEG
    noise = os.path.join(folder, f"noise{i}.ps")
    with open(noise, "w") as f:
        f.write(f"%!PS\n<< /PageSize [{side} {side}] >> setpagedevice\n"
                f"{side} {side} scale {side // 4} {side // 4} 8 [{side // 4} 0 0 {side // 4} 0 0]\n"
                f"{{ {side // 4 * 4} string dup 0 1 {side // 4 * 4 - 1} {{ 1 index exch "
                f"rand 255 and put }} for }} false 4 colorimage showpage\n")
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=jpegcmyk", "-r72",
                    "-dJPEGQ=92", "-o", jpeg, noise], check=True)
    ps = os.path.join(folder, f"source{i}.ps")
    pages = []
    for n in range(4):
        body = ""
        if n == 0:
            body = (f"gsave 40 200 translate {w - 80} {w - 80} scale\n"
                    f"<< /ImageType 1 /Width {side} /Height {side} /BitsPerComponent 8 "
                    f"/Decode [1 0 1 0 1 0 1 0] /ImageMatrix [{side} 0 0 -{side} 0 {side}] "
                    f"/DataSource ({jpeg}) (r) file /DCTDecode filter >> "
                    f"/DeviceCMYK setcolorspace image grestore\n")
        pages.append(
            f"<< /PageSize [{w + 18} {h + 18}] >> setpagedevice\n"
            f"[ /TrimBox [9 9 {w + 9} {h + 9}] /BleedBox [0 0 {w + 18} {h + 18}] /PAGE pdfmark\n"
            f"{body}0.1 0.7 0 0 setcmykcolor 30 30 200 80 rectfill\n"
            f"/NimbusSans-Regular findfont 14 scalefont setfont 40 {h - 60} moveto"
            f" (Order {i}-{n + 1}: flyer, 350 g silk, 4/4) show\n"
            f"true setoverprint 0 0 0 1 setcmykcolor /NimbusSans-Bold findfont 11 scalefont"
            f" setfont 40 {h - 80} moveto (Black text overprints the tint) show false setoverprint\n"
            f"[/Separation (Brand Blue) /DeviceCMYK {{dup 0.9 mul exch dup 0.4 mul exch pop 0 exch 0}}]"
            f" setcolorspace 1 setcolor 60 {h - 200} 300 120 rectfill\n"
            f"0 0 0 1 setcmykcolor 2 setlinewidth 20 20 moveto {w} {h} lineto stroke\nshowpage\n")
    with open(ps, "w") as f:
        f.write("%!PS\n" + "".join(pages))
    pdf = os.path.join(folder, f"source{i}.pdf")
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "--permit-file-read=" + folder + "/",
                    "-sDEVICE=pdfwrite", "-dAutoRotatePages=/None",
                    "-sColorConversionStrategy=LeaveColorUnchanged", "-o", pdf, ps], check=True)
    sources.append(pdf)


def random_plan():
    random.seed(11)
    for _ in range(300):
        count = random.randint(60, 150)
        yield [f"{random.choice(sources)}:{random.randint(1, 4)}" for _ in range(count)]


def bundle_plan():
    random.seed(13)
    sizes = [random.randint(60, 150) for _ in range(300)]
    run = []  # the shops' bundles one after the other
    while len(run) < sum(sizes):
        for _ in range(random.randint(1, 2)):  # documents a shop orders
            source, pages, copies = random.choice(sources), random.randint(1, 4), random.randint(2, 24)
            for page in range(1, pages + 1):
                run += [f"{source}:{page}"] * copies
    start = 0
    for size in sizes:
        yield run[start:start + size]
        start += size


for plan, stacks in (("random", random_plan), ("bundle", bundle_plan)):
    for name in ("engine", "pikepdf", "qpdf"):
        os.makedirs(os.path.join(folder, plan, name), exist_ok=True)
        with open(os.path.join(folder, f"plan_{plan}_{name}.txt"), "w") as out:
            for d, items in enumerate(stacks()):
                out.write(os.path.join(folder, plan, name, f"stack{d}.pdf") + " " + " ".join(items) + "\n")
