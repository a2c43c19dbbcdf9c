#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace pdfengine::text {

// One font file opened with FreeType (metrics, outline format) and HarfBuzz
// (shaping, subsetting). Metrics are in font units unless a name says else.
class FontFace {
 public:
  // Reads the whole file; throws std::runtime_error naming the file when it
  // cannot be read or is not a font FreeType understands.
  static std::shared_ptr<FontFace> open(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& path() const { return _path; }
  const std::vector<unsigned char>& bytes() const { return _bytes; }
  hb_face_t* hbFace() const { return _hbFace; }
  hb_font_t* hbFont() const { return _hbFont; }

  int unitsPerEm() const { return _unitsPerEm; }
  int ascender() const { return _ascender; }
  int descender() const { return _descender; }  // negative below the baseline
  int lineGap() const { return _lineGap; }
  int capHeight() const { return _capHeight; }
  int xHeight() const { return _xHeight; }
  int weight() const { return _weight; }
  double italicAngle() const { return _italicAngle; }
  int bboxLlx() const { return _bbox[0]; }
  int bboxLly() const { return _bbox[1]; }
  int bboxUrx() const { return _bbox[2]; }
  int bboxUry() const { return _bbox[3]; }
  int underlinePosition() const { return _underlinePosition; }  // negative below
  int underlineThickness() const { return _underlineThickness; }
  bool isCff() const { return _cff; }
  bool isFixedPitch() const { return _fixedPitch; }
  bool isSymbolic() const { return _symbolic; }
  const std::string& postscriptName() const { return _postscriptName; }
  const std::string& familyName() const { return _familyName; }
  const std::string& fullName() const { return _fullName; }

  // Glyph id of a code point, 0 when the font has none.
  uint32_t glyphOf(char32_t cp) const;
  // Horizontal advance of a glyph in font units.
  int advanceOf(uint32_t gid) const;

 private:
  FontFace() = default;
  std::string _path;
  std::vector<unsigned char> _bytes;
  FT_FaceRec_* _ft = nullptr;
  FT_LibraryRec_* _ftLibrary = nullptr;
  hb_blob_t* _blob = nullptr;
  hb_face_t* _hbFace = nullptr;
  hb_font_t* _hbFont = nullptr;
  int _unitsPerEm = 1000;
  int _ascender = 0;
  int _descender = 0;
  int _lineGap = 0;
  int _capHeight = 0;
  int _xHeight = 0;
  int _weight = 400;
  double _italicAngle = 0;
  int _bbox[4] = {0, 0, 0, 0};
  int _underlinePosition = 0;
  int _underlineThickness = 0;
  bool _cff = false;
  bool _fixedPitch = false;
  bool _symbolic = false;
  std::string _postscriptName;
  std::string _familyName;
  std::string _fullName;
};

}  // namespace pdfengine::text
