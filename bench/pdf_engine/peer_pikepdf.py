"""The same stacks with pikepdf: qpdf's library in one process."""
import sys

import pikepdf

with open(sys.argv[1]) as plan:
    for line in plan:
        items = line.split()
        out = pikepdf.new()
        sources = {}
        for item in items[1:]:
            name, page = item.rsplit(":", 1)
            if name not in sources:
                sources[name] = pikepdf.open(name)
            out.pages.append(sources[name].pages[int(page) - 1])
        out.save(items[0], linearize=True,
                 object_stream_mode=pikepdf.ObjectStreamMode.generate)
        for src in sources.values():
            src.close()
