/*
 * Writes a font into a PDF as a composite font whose character codes are the glyph ids themselves.
 * writeType0Font drives the rest: it takes the tag and program from the subsetting functions, lays
 * out descriptor, widths and descendant font, and ends with the text map. These parts agree only
 * because glyph ids stay unchanged throughout: content codes, widths, CMap entries and the subset
 * program all use the same number. The glyph map is ordered by id, which the width runs need and
 * which keeps the tag repeatable.
 */
#include "font_embedder.h"

#include <hb-subset.h>
#include <hb.h>

#include <charconv>
#include <memory>
#include <stdexcept>

#include "output_document.h"

namespace pdfengine::text {
namespace {

// Keeps the low 16 bits and pads to four digits, filling from the right: 0x41 gives "0041". Larger
// values lose their upper digits, so callers split them first.
std::string hex4(uint32_t value) {
  static const char* digits = "0123456789ABCDEF";
  std::string out(4, '0');
  for (int i = 3; i >= 0; --i) {
    out[static_cast<size_t>(i)] = digits[value & 0xF];
    value >>= 4;
  }
  return out;
}

std::string utf16Hex(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    // Code points above the 16-bit range become a surrogate pair. For U+1F600, v is 0xF600, so the
    // halves are 0xD800 + 0x3D and 0xDC00 + 0x200, written "D83DDE00".
    if (c >= 0x10000) {
      char32_t v = c - 0x10000;
      out += hex4(0xD800 + (v >> 10));
      out += hex4(0xDC00 + (v & 0x3FF));
    } else {
      out += hex4(c);
    }
  }
  return out;
}

std::string intText(long long value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// Scales to the 1000-unit em that PDF font metrics use. The cast truncates towards zero, so half a
// unit is added away from zero first: -434 at 2048 units per em is -211.9, then -212.4, giving
// -212.
long long toThousandths(int fontUnits, int unitsPerEm) {
  double v = static_cast<double>(fontUnits) * 1000.0 / unitsPerEm;
  return static_cast<long long>(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

std::string subsetProgram(const FontFace& face, const UsedGlyphs& used) {
  std::unique_ptr<hb_subset_input_t, decltype(&hb_subset_input_destroy)> input(
      hb_subset_input_create_or_fail(), &hb_subset_input_destroy);
  if (!input) throw std::runtime_error("Font subsetting could not start");
  // The set belongs to the input object, so it is filled but not released here.
  hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
  // Glyph 0 is the font's fallback shape for missing characters and goes in even when no text used
  // it.
  hb_set_add(glyphs, 0);
  for (const auto& [gid, text] : used) hb_set_add(glyphs, gid);
  // Without this flag HarfBuzz would renumber the kept glyphs from 0 upwards, and the codes in the
  // page content, /W and the CMap would point at the wrong shapes.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
  std::unique_ptr<hb_face_t, decltype(&hb_face_destroy)> subset(
      hb_subset_or_fail(face.hbFace(), input.get()), &hb_face_destroy);
  if (!subset) {
    throw std::runtime_error("Font '" + face.postscriptName() + "' cannot be subset");
  }
  std::unique_ptr<hb_blob_t, decltype(&hb_blob_destroy)> blob(hb_face_reference_blob(subset.get()),
                                                              &hb_blob_destroy);
  unsigned int length = 0;
  const char* data = hb_blob_get_data(blob.get(), &length);
  // Copies the bytes out, because the blob that holds them is released on return.
  return std::string(data, length);
}

std::string subsetTag(const FontFace& face, const UsedGlyphs& used) {
  // FNV-1a over the font name and glyph ids.
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](uint64_t v) {
    hash ^= v;
    hash *= 1099511628211ull;
  };
  for (char c : face.postscriptName()) mix(static_cast<unsigned char>(c));
  // Only glyph ids are mixed in, in ascending map order. The text behind each glyph has no
  // influence on the tag.
  for (const auto& [gid, text] : used) mix(gid);
  std::string tag;
  // Takes base-26 digits, lowest first, with A for 0. A hash of 27 would give "BBAAAA".
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

std::string toUnicodeCMap(const UsedGlyphs& used) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n"
      "12 dict begin\n"
      "begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n"
      "/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<uint32_t, std::u32string>> entries;
  // Glyphs without text get no mapping. They are filtered out beforehand because each block states
  // its entry count before its entries.
  for (const auto& entry : used)
    if (!entry.second.empty()) entries.push_back(entry);
  // A CMap block may hold at most 100 entries, so 250 mappings become blocks of 100, 100 and 50.
  // With no entries no block is written and the CMap is still well formed.
  for (size_t start = 0; start < entries.size(); start += 100) {
    size_t end = std::min(entries.size(), start + 100);
    cmap += intText(static_cast<long long>(end - start)) + " beginbfchar\n";
    for (size_t i = start; i < end; ++i) {
      cmap += "<" + hex4(entries[i].first) + "> <" + utf16Hex(entries[i].second) + ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

void writeType0Font(QPDF& pdf, QPDFObjectHandle fontDict, const FontFace& face,
                    const UsedGlyphs& used, bool embed, bool subset) {
  const int upem = face.unitsPerEm();
  std::string baseName = face.postscriptName();
  // The tag marks a partial font, so it is added only when a subset is really embedded. The
  // resulting name must be the same in the descriptor, the descendant font and the Type0
  // dictionary.
  if (embed && subset) baseName = subsetTag(face, used) + "+" + baseName;

  auto descriptor = QPDFObjectHandle::newDictionary();
  descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
  descriptor.replaceKey("/FontName", QPDFObjectHandle::newName("/" + baseName));
  // Symbolic (4) and nonsymbolic (32) exclude each other, while fixed pitch (1) and italic (64)
  // are added on top. An italic monospaced Latin font gets 32 + 1 + 64 = 97.
  int flags = face.isSymbolic() ? 4 : 32;
  if (face.isFixedPitch()) flags |= 1;
  if (face.italicAngle() != 0) flags |= 64;
  descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(flags));
  auto bbox = QPDFObjectHandle::newArray();
  for (int v : {face.bboxLlx(), face.bboxLly(), face.bboxUrx(), face.bboxUry()})
    bbox.appendItem(QPDFObjectHandle::newInteger(toThousandths(v, upem)));
  descriptor.replaceKey("/FontBBox", bbox);
  descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newReal(face.italicAngle(), 2));
  descriptor.replaceKey("/Ascent",
                        QPDFObjectHandle::newInteger(toThousandths(face.ascender(), upem)));
  descriptor.replaceKey("/Descent",
                        QPDFObjectHandle::newInteger(toThousandths(face.descender(), upem)));
  descriptor.replaceKey("/CapHeight",
                        QPDFObjectHandle::newInteger(toThousandths(face.capHeight(), upem)));
  descriptor.replaceKey("/XHeight",
                        QPDFObjectHandle::newInteger(toThousandths(face.xHeight(), upem)));
  // Stem width is not read from the font but estimated from its weight, with 600 as the border to
  // bold.
  descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(face.weight() >= 600 ? 120 : 80));
  if (embed) {
    auto program = newCompressedStream(
        pdf,
        subset ? subsetProgram(face, used) : std::string(face.bytes().begin(), face.bytes().end()));
    // The stream key must match the outline format. CFF data is embedded with its OpenType wrapper
    // and therefore needs the /OpenType subtype; TrueType data goes under /FontFile2.
    if (face.isCff()) {
      program.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/OpenType"));
      descriptor.replaceKey("/FontFile3", program);
    } else {
      descriptor.replaceKey("/FontFile2", program);
    }
  }

  auto systemInfo = QPDFObjectHandle::newDictionary();
  systemInfo.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
  systemInfo.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
  systemInfo.replaceKey("/Supplement", QPDFObjectHandle::newInteger(0));

  // /W in runs of consecutive glyph ids: [first [w1 w2 ...] ...]
  auto widths = QPDFObjectHandle::newArray();
  auto it = used.begin();
  // Each pass starts a run at the current id and extends it while ids have no gap. Ids 3, 4, 5 and
  // 9 give [3 [w3 w4 w5] 9 [w9]]. The inner loop takes at least one glyph, so the outer one ends.
  while (it != used.end()) {
    uint32_t first = it->first;
    auto run = QPDFObjectHandle::newArray();
    uint32_t expected = first;
    while (it != used.end() && it->first == expected) {
      run.appendItem(QPDFObjectHandle::newInteger(toThousandths(face.advanceOf(it->first), upem)));
      ++expected;
      ++it;
    }
    widths.appendItem(QPDFObjectHandle::newInteger(first));
    widths.appendItem(run);
  }

  auto cidFont = QPDFObjectHandle::newDictionary();
  cidFont.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  cidFont.replaceKey("/Subtype",
                     QPDFObjectHandle::newName(face.isCff() ? "/CIDFontType0" : "/CIDFontType2"));
  cidFont.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseName));
  cidFont.replaceKey("/CIDSystemInfo", systemInfo);
  cidFont.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
  // Applies to glyphs that /W does not list.
  cidFont.replaceKey("/DW", QPDFObjectHandle::newInteger(toThousandths(face.advanceOf(0), upem)));
  cidFont.replaceKey("/W", widths);
  // Only a TrueType descendant takes this key; it states that the CID is the glyph id.
  if (!face.isCff()) cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));

  auto descendants = QPDFObjectHandle::newArray();
  descendants.appendItem(pdf.makeIndirectObject(cidFont));

  // The dictionary is filled in place, so pages that already refer to this object get the finished
  // font.
  fontDict.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  fontDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
  fontDict.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseName));
  fontDict.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
  fontDict.replaceKey("/DescendantFonts", descendants);
  fontDict.replaceKey("/ToUnicode", newCompressedStream(pdf, toUnicodeCMap(used)));
}

}  // namespace pdfengine::text
