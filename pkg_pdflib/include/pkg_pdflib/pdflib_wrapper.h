#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_pdflib/pdflib_loader.h"

class PlopWrapper;

// The one object through which the system talks to the PDF engine: one
// engine object, created with PDF_new and released with PDF_delete. It passes
// every operation to the engine function of the loaded generation, carries
// texts across as NUL-terminated UTF-8, traces each operation on the logger
// "PdflibWrapper" and hides the differences between the generations. Results
// come back unchanged, -1 included; the caller asks get_errmsg for the reason.
//
// Engine errors under the error policy "exception" (set by the constructor)
// arrive as PdflibException carrying the engine's message.
//
// A wrapper is used on the thread that created it only.
class PdflibWrapper : private KivTracerMixin {
 public:
  // Loads the engine, creates the engine object, sets its standing options
  // and the six font search paths. `engineVersionText` selects the generation
  // to load (tests load older generations of a fake engine with it).
  explicit PdflibWrapper(bool usePlopIfNeeded = true,
                         std::string engineVersionText = PdflibLoader::kBuiltVersionText);
  // Releases what `delete_` has not released yet.
  ~PdflibWrapper();
  PdflibWrapper(const PdflibWrapper&) = delete;
  PdflibWrapper& operator=(const PdflibWrapper&) = delete;

  bool usePlopIfNeeded() const { return usePlopIfNeeded_; }
  bool hasPlopWrapper() const { return plopWrapper_ != nullptr; }

  // The engine's `delete`: releases the engine object, the pCOS caches, the
  // engine library and the PLOP side. Afterwards every engine call fails.
  void delete_();

  // Options, parameters, versions.
  void set_option(const std::string& optlist);
  double get_option(const std::string& keyword, const std::string& optlist);
  void set_parameter(const std::string& key, const std::string& value);
  std::string get_parameter(const std::string& key, double modifier);
  std::string get_string(int index);
  std::string get_errmsg();
  int get_majorversion();
  int get_minorversion();
  int get_revision() const;
  std::string get_version();
  // "Font not found: " lines for every missing font, then the search paths;
  // empty when every font is found in one of the stored search paths.
  std::string getFontsAvailableReport(const std::vector<std::string>& fontFileNames) const;
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // Documents and pages.
  int begin_document(const std::string& filename, const std::string& optlist);
  void end_document();
  void begin_page_ext(double width, double height, const std::string& optlist);
  void end_page_ext(const std::string& optlist);
  void set_info(const std::string& key, const std::string& value);
  void create_annotation(double llx, double lly, double urx, double ury, const std::string& type,
                         const std::string& optlist);

  // Layers.
  int define_layer(const std::string& name, const std::string& optlist);
  void begin_layer(int layer);
  void end_layer();

  // Graphics state and coordinate system.
  void save();
  void restore();
  int create_gstate(const std::string& optlist);
  void set_gstate(int gstate);
  void set_graphics_option(const std::string& optlist);
  void setlinewidth(double width);
  void setlinecap(int linecap);
  void setlinejoin(int linejoin);
  void setmiterlimit(double miter);
  void translate(double tx, double ty);
  void scale(double sx, double sy);
  void rotate(double phi);
  void skew(double alpha, double beta);

  // Paths and painting.
  void moveto(double x, double y);
  void lineto(double x, double y);
  void arc(double x, double y, double r, double alpha, double beta);
  void arcn(double x, double y, double r, double alpha, double beta);
  void circle(double x, double y, double r);
  void ellipse(double x, double y, double rx, double ry);
  void closepath();
  void stroke();
  void fill();
  void fill_stroke();
  void closepath_stroke();
  void clip();
  int add_path_point(int path, double x, double y, const std::string& type,
                     const std::string& optlist);
  void draw_path(int path, double x, double y, const std::string& optlist);
  void delete_path(int path);

  // Colours.
  void setcolor(const std::string& fstype, const std::string& colorspace, double c1, double c2,
                double c3, double c4);
  int makespotcolor(const std::string& spotname);

  // PDF object containers (none below generation 9).
  int poca_new(const std::string& optlist);
  void poca_insert(int container, const std::string& optlist);
  void poca_delete(int container);

  // Fonts and text. An "errorpolicy" in load_font's option list holds for
  // that call alone: with "return" a font that cannot be loaded gives -1
  // (get_errmsg tells why) instead of a PdflibException.
  int load_font(const std::string& fontname, const std::string& encoding,
                const std::string& optlist);
  void setfont(int font, double fontsize);
  double info_font(int font, const std::string& keyword, const std::string& optlist);
  void show_xy(const std::string& text, double x, double y);
  int create_textflow(const std::string& text, const std::string& optlist);
  std::string fit_textflow(int textflow, double llx, double lly, double urx, double ury,
                           const std::string& optlist);
  double info_textflow(int textflow, const std::string& keyword);
  double info_matchbox(const std::string& boxname, int num, const std::string& keyword);

  // Images and graphics.
  int load_image(const std::string& filename);
  void fit_image(int image, const std::string& optlist);
  double info_image(int image, const std::string& keyword);
  int load_graphics(const std::string& filename);
  void fit_graphics(int graphics, const std::string& optlist);

  // Imported documents and pages. An "errorpolicy" in open_pdi_document's
  // option list holds for that call alone, as with load_font.
  int open_pdi_document(const std::string& filename, const std::string& optlist);
  void close_pdi_document(int doc);
  int open_pdi_page(int doc, int pagenumber, const std::string& optlist);
  void close_pdi_page(int page);
  void fit_pdi_page(int page, const std::string& optlist);
  double info_pdi_page(int page, const std::string& keyword);

  // Blocks of imported pages.
  int fill_textblock(int page, const std::string& blockname, const std::string& text,
                     const std::string& optlist);
  int fill_imageblock(int page, const std::string& blockname, int image,
                      const std::string& optlist);
  int fill_pdfblock(int page, const std::string& blockname, int contents,
                    const std::string& optlist);

  // pCOS queries, cached per document and path until the document is closed.
  std::string pcos_get_string(int doc, const std::string& path);
  double pcos_get_number(int doc, const std::string& path);

 private:
  static Logger& logger();
  PdflibBinding& engine() { return pdflib_->binding(); }
  int loaderMajor() const { return pdflib_->major(); }
  std::string storeSearchPath(const std::string& path);
  void followErrorPolicy(const std::string& optlist);
  // Runs one engine call under the error policy its option list names, if
  // any; the engine's policy holds again afterwards, also when it throws.
  template <typename Call>
  auto underCallErrorPolicy(const std::string& optlist, Call call);
  void release() noexcept;

  bool usePlopIfNeeded_;
  std::vector<std::string> searchPaths_;
  std::unique_ptr<PdflibLoader> pdflib_;
  PDF* pdf_ = nullptr;
  std::unique_ptr<PlopWrapper> plopWrapper_;
  std::map<int, int> plopDocuments_;
  std::map<int, std::map<std::string, double>> pcosNumbers_;
  std::map<int, std::map<std::string, std::string>> pcosStrings_;
};
