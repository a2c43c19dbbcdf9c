// JPEG: the compressed data goes into the PDF as it is (DCTDecode). libjpeg
// reads the header and decodes the file once at a small scale, so that a
// truncated or corrupt file is refused here rather than by the printer.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
// jerror.h after jpeglib.h: the message codes.
#include <jerror.h>

#include "engine_error.h"
#include "image/image_readers.h"
#include "number_text.h"

namespace pdfengine {
namespace {

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool truncated;
};

void failJpeg(j_common_ptr info) {
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void noteJpeg(j_common_ptr info, int level) {
  // Warnings other than a premature end (stray bytes between markers and
  // the like) are what every reader tolerates.
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
    reinterpret_cast<JpegErrors*>(info->err)->truncated = true;
}

struct JpegFacts {
  int width = 0, height = 0, components = 0, precision = 0;
  bool arithmetic = false;
  bool adobe = false;
  int densityUnit = 0, xDensity = 0, yDensity = 0;
  bool truncated = false;
  unsigned char* icc = nullptr;
  unsigned int iccSize = 0;
  // APP1 blocks stay in libjpeg's memory; the Exif one is copied out.
  unsigned char* exif = nullptr;
  unsigned int exifSize = 0;
};

// The libjpeg part, free of C++ objects with destructors, as a failure
// leaves it by longjmp. Returns false with `errors.message` set on failure.
bool inspectJpeg(const std::string& bytes, JpegFacts& facts, JpegErrors& errors) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = failJpeg;
  errors.manager.emit_message = noteJpeg;
  errors.truncated = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // Coefficient buffers of a progressive file are bounded; no backing store.
  info.mem->max_memory_to_use = kMaxImageSampleBytes;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  facts.width = static_cast<int>(info.image_width);
  facts.height = static_cast<int>(info.image_height);
  facts.components = info.num_components;
  facts.precision = info.data_precision;
  facts.arithmetic = info.arith_code;
  facts.adobe = info.saw_Adobe_marker;
  if (info.saw_JFIF_marker) {
    facts.densityUnit = info.density_unit;
    facts.xDensity = info.X_density;
    facts.yDensity = info.Y_density;
  }
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && facts.exif == nullptr &&
        std::equal(m->data, m->data + 6, "Exif\0\0")) {
      facts.exif = static_cast<unsigned char*>(std::malloc(m->data_length - 6));
      if (facts.exif != nullptr) {
        std::copy(m->data + 6, m->data + m->data_length, facts.exif);
        facts.exifSize = m->data_length - 6;
      }
    }
  }
  if (!jpeg_read_icc_profile(&info, &facts.icc, &facts.iccSize)) {
    facts.icc = nullptr;
    facts.iccSize = 0;
  }
  if (facts.width > 0 && facts.height > 0 &&
      static_cast<long long>(facts.width) * facts.height <= kMaxImagePixels &&
      facts.precision == 8 && !facts.arithmetic) {
    // Decoded at an eighth of the size: every bit of the compressed data is
    // still read, but only the DC terms are transformed, and a baseline
    // file needs no more than a few rows of memory.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    const size_t rowBytes = static_cast<size_t>(info.output_width) * info.output_components;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(rowBytes), 1);
    while (info.output_scanline < info.output_height && !errors.truncated)
      jpeg_read_scanlines(&info, row, 1);
  }
  facts.truncated = errors.truncated;
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

std::unique_ptr<RasterImage> readJpeg(std::string bytes, const std::string& shown) {
  JpegFacts facts;
  JpegErrors errors{};
  const bool read = inspectJpeg(bytes, facts, errors);
  std::string icc;
  if (facts.icc != nullptr) icc.assign(reinterpret_cast<const char*>(facts.icc), facts.iccSize);
  std::free(facts.icc);
  std::string exif;
  if (facts.exif != nullptr) exif.assign(reinterpret_cast<const char*>(facts.exif), facts.exifSize);
  std::free(facts.exif);

  if (!read)
    throw EngineError(kErrFile, "JPEG image file '" + shown + "' is damaged (" +
                                    std::string(errors.message) + ")");
  checkImageSize(shown, facts.width, facts.height, facts.components);
  if (facts.truncated)
    throw EngineError(kErrFile,
                      "JPEG image file '" + shown + "' is damaged (Premature end of JPEG file)");
  if (facts.precision != 8 || facts.arithmetic)
    throw EngineError(kErrFile, "JPEG image file '" + shown + "' uses " +
                                    (facts.arithmetic ? std::string("arithmetic coding")
                                                      : intText(facts.precision) + "-bit samples") +
                                    ", which PDF does not support");
  if (facts.components != 1 && facts.components != 3 && facts.components != 4)
    throw EngineError(kErrFile, "JPEG image file '" + shown + "' has " + intText(facts.components) +
                                    " colour components");

  auto image = std::make_unique<RasterImage>();
  image->width = facts.width;
  image->height = facts.height;
  image->space = facts.components == 1   ? ImageSpace::Gray
                 : facts.components == 3 ? ImageSpace::Rgb
                                         : ImageSpace::Cmyk;
  // Files with an Adobe marker store CMYK inverted (0 is full ink).
  image->invert = facts.components == 4 && facts.adobe;
  if (facts.densityUnit == 1 || facts.densityUnit == 2) {
    const double perInch = facts.densityUnit == 1 ? 1 : 2.54;
    if (facts.xDensity > 0) image->resx = resolutionInInches(facts.xDensity, perInch);
    if (facts.yDensity > 0) image->resy = resolutionInInches(facts.yDensity, perInch);
  } else if (facts.densityUnit == 0 && facts.xDensity > 0 && facts.yDensity > 0 &&
             facts.xDensity != facts.yDensity) {
    image->resx = -facts.xDensity;
    image->resy = -facts.yDensity;
  }
  if (!exif.empty())
    readExif(reinterpret_cast<const unsigned char*>(exif.data()), exif.size(), *image);
  if (static_cast<int>(icc.size()) > 0) image->iccProfile = std::move(icc);
  auto data = std::make_shared<Buffer>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), data->getBuffer());
  image->pixels = ImageSamples{data, "/DCTDecode", 8};
  return image;
}

}  // namespace pdfengine
