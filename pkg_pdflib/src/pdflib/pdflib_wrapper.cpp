/*
 * Offers the engine's functions as C++ methods on one engine object, pdf_, which lives from the
 * constructor to delete_() or release(). A typical method traces its name and forwards to the
 * binding, while others choose between calls by engine version, because 8, 9 and 10 take some
 * settings and queries differently. The error policy given to the engine is mirrored in the
 * binding, which decides whether recorded errors are thrown. For engines below 10 an optional PLOP
 * side opens each imported document a second time and answers the pCOS queries; without it the
 * answers are cached per document until that document is closed.
 */
#include "pkg_pdflib/pdflib_wrapper.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine_paths.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_paths.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/engine_text.h"
#include "pkg_pdflib/plop_wrapper.h"

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The value of `key` at the top level of an option list, if it is set there.
std::optional<std::string> topLevelValue(std::string_view optlist, std::string_view key) {
  // Scans item by item, so that a key inside a nested list is not mistaken for a top-level one:
  // for key errorpolicy, "a={errorpolicy=return} errorpolicy=exception" gives "exception".
  std::optional<std::string> found;
  std::size_t pos = 0;
  while (pos < optlist.size()) {
    while (pos < optlist.size() && isSpace(optlist[pos])) ++pos;
    const std::size_t start = pos;
    int depth = 0;
    // An item ends at the first white space outside braces; with an unclosed brace it runs to the
    // end of the list.
    while (pos < optlist.size() && (depth > 0 || !isSpace(optlist[pos]))) {
      const char c = optlist[pos];
      // The escaped character is stepped over, so \{ and \} do not change the depth.
      if (c == '\\' && pos + 1 < optlist.size()) {
        ++pos;
      } else if (c == '{') {
        ++depth;
      } else if (c == '}' && depth > 0) {
        --depth;
      }
      ++pos;
    }
    const std::string_view item = optlist.substr(start, pos - start);
    // The first "=" splits the item, and the value keeps its braces: x={a b} gives {a b}. Items
    // without "=", including the empty one after trailing white space, are passed over.
    const std::size_t equals = item.find('=');
    if (equals != std::string_view::npos &&
        StringExtension::equalsIgnoreCase(item.substr(0, equals), key)) {
      found = std::string(item.substr(equals + 1));  // later duplicates win
    }
  }
  return found;
}

}  // namespace

Logger& PdflibWrapper::logger() {
  return Logger::get("PdflibWrapper");
}

PdflibWrapper::PdflibWrapper(bool usePlopIfNeeded, std::string engineVersionText)
    : usePlopIfNeeded_(usePlopIfNeeded) {
  trace(logger(), {.context = "PdflibWrapper"});
  pdflib_ = std::make_unique<PdflibLoader>(std::move(engineVersionText));
  // Needed for the font folder below; it repeats the search that the loader has just done, which
  // is quick once the folder is remembered for this thread.
  const std::string binFolder = PdflibLoader::findBinFolder();
  pdf_ = engine().PDF_new();
  // Thrown before the try block because there is no engine object to delete yet; the loader member
  // closes the library as it is destroyed.
  if (pdf_ == nullptr) throw std::runtime_error("PDF_new gave no engine object");
  try {
    set_option("filenamehandling=unicode");
    // Both branches ask for UTF-8 text, which toStr relies on, and for the exception policy. Both
    // also reach followErrorPolicy, so the binding throws engine errors from here on.
    if (loaderMajor() >= 9) {
      set_option("stringformat=utf8");
      set_option("errorpolicy=exception");
    } else {
      set_parameter("textformat", "utf8");
      set_parameter("errorpolicy", "exception");
    }
    const std::string current = engine_paths::currentFolder();
    for (const std::string& path :
         {KivPaths::instance().fonts().path(), std::string("/usr/share/fonts"), current,
          std::string("../pkg_pdflib/bin/fonts"), binFolder + "/bin/fonts",
          engine_paths::currentFolder() + "/bin/fonts"}) {
      // The outer braces form the list and the inner ones quote a single path, so /a b is sent as
      // searchpath={{/a b}} and stays one entry.
      set_option("searchpath={" + EngineText::optionValue(storeSearchPath(path)) + "}");
    }
    // The presence of plopWrapper_ later decides which side answers pCOS queries, so it is settled
    // before any document is opened.
    if (loaderMajor() < 10 && usePlopIfNeeded_) plopWrapper_ = std::make_unique<PlopWrapper>();
    logger().info("PDFlib " + get_version() + " (wrapper)");
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the cleanup has to
    // happen here.
    release();
    throw;
  }
}

PdflibWrapper::~PdflibWrapper() {
  release();
}

// Shared by the destructor and the failed constructor, so it swallows exceptions and copes with
// whatever has already been released. The engine object goes before the library, since PDF_delete
// is itself a function of that library.
void PdflibWrapper::release() noexcept {
  if (pdf_ != nullptr) {
    try {
      engine().PDF_delete(pdf_);
    } catch (...) {
      // The engine object cannot be released any further.
    }
    pdf_ = nullptr;
  }
  pcosNumbers_.clear();
  pcosStrings_.clear();
  if (plopWrapper_) {
    try {
      plopWrapper_->delete_();
    } catch (...) {
      // Dropping the PLOP side below closes its library.
    }
    plopWrapper_.reset();
  }
  if (pdflib_) pdflib_->close();
}

// Keeps each path once, in order of first use, for getFontsAvailableReport. The path is returned
// either way, so the constructor also sends a repeated one to the engine.
std::string PdflibWrapper::storeSearchPath(const std::string& path) {
  for (const auto& stored : searchPaths_) {
    if (stored == path) return path;
  }
  searchPaths_.push_back(path);
  return path;
}

// Only "return", in any letter case, stops the binding from throwing; any other value turns
// throwing on, and a list without the key changes nothing.
void PdflibWrapper::followErrorPolicy(const std::string& optlist) {
  if (auto policy = topLevelValue(optlist, "errorpolicy")) {
    engine().setRaiseEngineErrors(!StringExtension::equalsIgnoreCase(*policy, "return"));
  }
}

template <typename Call>
auto PdflibWrapper::underCallErrorPolicy(const std::string& optlist, Call call) {
  // Without a policy of its own the call runs under the policy already in force.
  const std::optional<std::string> policy = topLevelValue(optlist, "errorpolicy");
  if (!policy) return call();
  PdflibBinding& binding = engine();
  struct Restore {
    PdflibBinding& binding;
    bool raise;
    // Runs after the call has finished and also when it throws, so a policy meant for one call
    // does not leak into the next.
    ~Restore() { binding.setRaiseEngineErrors(raise); }
  } restore{binding, binding.raiseEngineErrors()};
  binding.setRaiseEngineErrors(!StringExtension::equalsIgnoreCase(*policy, "return"));
  return call();
}

// The explicit counterpart of release(): exceptions reach the caller here. pdf_ is set to null so
// that the destructor does not delete the engine object again.
void PdflibWrapper::delete_() {
  trace(logger(), {.context = "delete"});
  engine().PDF_delete(pdf_);
  pcosNumbers_.clear();
  pcosStrings_.clear();
  pdflib_->close();
  pdf_ = nullptr;
  if (plopWrapper_) {
    plopWrapper_->delete_();
    plopWrapper_.reset();
  }
}

// --- options, parameters, versions ---------------------------------------------

void PdflibWrapper::set_option(const std::string& optlist) {
  if (logger().isLoggable(Level::INFO))
    trace(logger(), {.context = "set_option", .message = optlist});
  // Engine 8 takes three of these settings through PDF_set_parameter. The list is split at its
  // first "=", which presumes a single option: stringformat={utf8} becomes key textformat with
  // value utf8.
  if (loaderMajor() <= 8) {
    std::string key = StringExtension::beforeFirst(optlist, "=");
    std::string value = StringExtension::afterFirst(optlist, "=");
    if (StringExtension::equalsIgnoreCase(key, "stringformat")) key = "textformat";
    if (value.starts_with("{")) value = StringExtension::between(value, "{", "}");
    const std::string lower = StringExtension::toLowerCase(key);
    if (lower == "textformat" || lower == "errorpolicy" || lower == "fontoutline") {
      engine().PDF_set_parameter(pdf_, key.c_str(), value.c_str());
      // The value has already lost its braces, so a policy written as {return} is recognised too.
      if (lower == "errorpolicy") followErrorPolicy("errorpolicy=" + value);
      return;
    }
  }
  // Other options reach the engine as the caller wrote them. The binding's policy follows only
  // after the engine has accepted the list, so a rejected list leaves it unchanged.
  engine().PDF_set_option(pdf_, optlist.c_str());
  followErrorPolicy(optlist);
}

double PdflibWrapper::get_option(const std::string& keyword, const std::string& optlist) {
  // The guard saves joining the two texts when nothing would be logged.
  if (logger().isLoggable(Level::INFO)) {
    trace(logger(), {.context = "get_option", .message = keyword + ", " + optlist});
  }
  return engine().PDF_get_option(pdf_, keyword.c_str(), optlist.c_str());
}

void PdflibWrapper::set_parameter(const std::string& key, const std::string& value) {
  trace(logger(), {.context = "set_parameter"});
  // As in set_option, the engine accepts the value first and the binding's policy follows.
  engine().PDF_set_parameter(pdf_, key.c_str(), value.c_str());
  if (StringExtension::equalsIgnoreCase(key, "errorpolicy")) {
    followErrorPolicy("errorpolicy=" + value);
  }
}

std::string PdflibWrapper::get_parameter(const std::string& key, double modifier) {
  trace(logger(), {.context = "get_parameter"});
  // Below 10 the engine answers with the text itself. From 10 on get_option gives a string index,
  // which get_string turns into text; a negative index means no value and yields an empty string.
  // The modifier is not used on that way.
  if (get_majorversion() < 10) {
    return EngineText::toStr(engine().PDF_get_parameter(pdf_, key.c_str(), modifier));
  }
  const double index = get_option(key, "");
  if (index >= 0) return get_string(static_cast<int>(index));
  return "";
}

std::string PdflibWrapper::get_string(int index) {
  trace(logger(), {.context = "get_string"});
  if (loaderMajor() >= 9) return EngineText::toStr(engine().PDF_get_string(pdf_, index, ""));
  // Engine 8 reads the string table as a parameter. This does not loop back, because get_parameter
  // calls get_string only from 10 on.
  return get_parameter("string", index);
}

std::string PdflibWrapper::get_errmsg() {
  trace(logger(), {.context = "get_errmsg"});
  return EngineText::toStr(engine().PDF_get_errmsg(pdf_));
}

int PdflibWrapper::get_majorversion() {
  // From 10 on the number comes from the loader's version row; older engines are asked themselves.
  if (loaderMajor() >= 10) return loaderMajor();
  return engine().PDF_get_majorversion();
}

int PdflibWrapper::get_minorversion() {
  if (loaderMajor() >= 10) return pdflib_->minor();
  return engine().PDF_get_minorversion();
}

int PdflibWrapper::get_revision() const {
  return pdflib_->revision();
}

// Joined with dots, as in 10.0.1, unlike the loader's version(), which uses underscores. The
// revision comes from the loader for every engine.
std::string PdflibWrapper::get_version() {
  return intToText(get_majorversion()) + "." + intToText(get_minorversion()) + "." +
         intToText(get_revision());
}

std::string PdflibWrapper::getFontsAvailableReport(
    const std::vector<std::string>& fontFileNames) const {
  // An empty report means that every font was found. Only the existence of the files is tested,
  // without asking the engine, and relative search paths depend on the current folder at the time
  // of the call.
  std::string report;
  for (const auto& name : fontFileNames) {
    bool available = false;
    for (const auto& path : searchPaths_) {
      std::error_code ignored;
      if (std::filesystem::exists(FileExtension::withParent(File(name), Directory(path)).path(),
                                  ignored)) {
        available = true;
        break;
      }
    }
    if (!available) report += "Font not found: " + name + "\n";
  }
  if (report.empty()) return report;
  // The folder list is added once, behind the last missing font.
  report += "\nStore the missing fonts in any of the following paths:\n";
  for (const auto& path : searchPaths_) report += "* " + path + "\n";
  return report;
}

// --- documents and pages ---------------------------------------------------------

int PdflibWrapper::begin_document(const std::string& filename, const std::string& optlist) {
  trace(logger(), {.context = "begin_document"});
  if (pdf_ == nullptr) error(logger(), "begin document handle is null");
  // The length 0 tells the engine that the name is a null-terminated string, so text behind an
  // embedded null character would be lost. The other calls with a text length of 0 work the same
  // way.
  return engine().PDF_begin_document(pdf_, filename.c_str(), 0, optlist.c_str());
}

void PdflibWrapper::end_document() {
  trace(logger(), {.context = "end_document"});
  engine().PDF_end_document(pdf_, "");
}

void PdflibWrapper::begin_page_ext(double width, double height, const std::string& optlist) {
  trace(logger(), {.context = "begin_page_ext"});
  engine().PDF_begin_page_ext(pdf_, width, height, optlist.c_str());
}

void PdflibWrapper::end_page_ext(const std::string& optlist) {
  trace(logger(), {.context = "end_page_ext"});
  // Closes the page opened by begin_page_ext; the two have to come in pairs, inside begin_document
  // and end_document.
  engine().PDF_end_page_ext(pdf_, optlist.c_str());
}

void PdflibWrapper::set_info(const std::string& key, const std::string& value) {
  trace(logger(), {.context = "set_info"});
  engine().PDF_set_info(pdf_, key.c_str(), value.c_str());
}

void PdflibWrapper::create_annotation(double llx, double lly, double urx, double ury,
                                      const std::string& type, const std::string& optlist) {
  trace(logger(), {.context = "create_annotation"});
  engine().PDF_create_annotation(pdf_, llx, lly, urx, ury, type.c_str(), optlist.c_str());
}

// --- layers ----------------------------------------------------------------------

int PdflibWrapper::define_layer(const std::string& name, const std::string& optlist) {
  trace(logger(), {.context = "define_layer"});
  // The returned handle is what begin_layer takes.
  return engine().PDF_define_layer(pdf_, name.c_str(), 0, optlist.c_str());
}

void PdflibWrapper::begin_layer(int layer) {
  trace(logger(), {.context = "begin_layer"});
  engine().PDF_begin_layer(pdf_, layer);
}

void PdflibWrapper::end_layer() {
  trace(logger(), {.context = "end_layer"});
  engine().PDF_end_layer(pdf_);
}

// --- graphics state and coordinate system ----------------------------------------

void PdflibWrapper::save() {
  trace(logger(), {.context = "save"});
  // Each save needs a matching restore, which brings back the coordinate system, colours, line
  // settings and clipping area.
  engine().PDF_save(pdf_);
}

void PdflibWrapper::restore() {
  trace(logger(), {.context = "restore"});
  engine().PDF_restore(pdf_);
}

int PdflibWrapper::create_gstate(const std::string& optlist) {
  trace(logger(), {.context = "create_gstate"});
  // Only creates the state and returns its handle; nothing changes on the page until set_gstate is
  // called with it.
  return engine().PDF_create_gstate(pdf_, optlist.c_str());
}

void PdflibWrapper::set_gstate(int gstate) {
  trace(logger(), {.context = "set_gstate"});
  engine().PDF_set_gstate(pdf_, gstate);
}

void PdflibWrapper::set_graphics_option(const std::string& optlist) {
  trace(logger(), {.context = "set_graphics_option"});
  engine().PDF_set_graphics_option(pdf_, optlist.c_str());
}

void PdflibWrapper::setlinewidth(double width) {
  trace(logger(), {.context = "setlinewidth"});
  engine().PDF_setlinewidth(pdf_, width);
}

void PdflibWrapper::setlinecap(int linecap) {
  trace(logger(), {.context = "setlinecap"});
  // Engine 8 has a call of its own for this; later ones take a graphics option, so linecap 1 is
  // sent as "linecap=1". The line join and the miter limit follow the same split.
  if (loaderMajor() <= 8) {
    engine().PDF_setlinecap(pdf_, linecap);
  } else {
    engine().PDF_set_graphics_option(pdf_, ("linecap=" + intToText(linecap)).c_str());
  }
}

void PdflibWrapper::setlinejoin(int linejoin) {
  trace(logger(), {.context = "setlinejoin"});
  if (loaderMajor() <= 8) {
    engine().PDF_setlinejoin(pdf_, linejoin);
  } else {
    engine().PDF_set_graphics_option(pdf_, ("linejoin=" + intToText(linejoin)).c_str());
  }
}

void PdflibWrapper::setmiterlimit(double miter) {
  trace(logger(), {.context = "setmiterlimit"});
  if (loaderMajor() <= 8) {
    engine().PDF_setmiterlimit(pdf_, miter);
  } else {
    engine().PDF_set_graphics_option(pdf_, ("miterlimit=" + doubleToText(miter)).c_str());
  }
}

void PdflibWrapper::translate(double tx, double ty) {
  trace(logger(), {.context = "translate"});
  // Changes to the coordinate system add up and affect only what is drawn afterwards, so the order
  // of translate, scale and rotate matters.
  engine().PDF_translate(pdf_, tx, ty);
}

void PdflibWrapper::scale(double sx, double sy) {
  trace(logger(), {.context = "scale"});
  engine().PDF_scale(pdf_, sx, sy);
}

void PdflibWrapper::rotate(double phi) {
  trace(logger(), {.context = "rotate"});
  // The angle is in degrees, counterclockwise.
  engine().PDF_rotate(pdf_, phi);
}

void PdflibWrapper::skew(double alpha, double beta) {
  trace(logger(), {.context = "skew"});
  engine().PDF_skew(pdf_, alpha, beta);
}

// --- paths and painting ------------------------------------------------------------

void PdflibWrapper::moveto(double x, double y) {
  trace(logger(), {.context = "moveto"});
  // Starts a new subpath at this point, which the following lineto or arc call continues.
  engine().PDF_moveto(pdf_, x, y);
}

void PdflibWrapper::lineto(double x, double y) {
  trace(logger(), {.context = "lineto"});
  engine().PDF_lineto(pdf_, x, y);
}

void PdflibWrapper::arc(double x, double y, double r, double alpha, double beta) {
  trace(logger(), {.context = "arc"});
  engine().PDF_arc(pdf_, x, y, r, alpha, beta);
}

void PdflibWrapper::arcn(double x, double y, double r, double alpha, double beta) {
  trace(logger(), {.context = "arcn"});
  // Draws clockwise, where arc draws counterclockwise; angles are in degrees for both.
  engine().PDF_arcn(pdf_, x, y, r, alpha, beta);
}

void PdflibWrapper::circle(double x, double y, double r) {
  trace(logger(), {.context = "circle"});
  engine().PDF_circle(pdf_, x, y, r);
}

void PdflibWrapper::ellipse(double x, double y, double rx, double ry) {
  trace(logger(), {.context = "ellipse"});
  engine().PDF_ellipse(pdf_, x, y, rx, ry);
}

void PdflibWrapper::closepath() {
  trace(logger(), {.context = "closepath"});
  engine().PDF_closepath(pdf_);
}

void PdflibWrapper::stroke() {
  trace(logger(), {.context = "stroke"});
  // Painting uses up the current path. To fill and outline the same shape, call fill_stroke
  // instead of fill followed by stroke.
  engine().PDF_stroke(pdf_);
}

void PdflibWrapper::fill() {
  trace(logger(), {.context = "fill"});
  engine().PDF_fill(pdf_);
}

void PdflibWrapper::fill_stroke() {
  trace(logger(), {.context = "fill_stroke"});
  engine().PDF_fill_stroke(pdf_);
}

void PdflibWrapper::closepath_stroke() {
  trace(logger(), {.context = "closepath_stroke"});
  engine().PDF_closepath_stroke(pdf_);
}

void PdflibWrapper::clip() {
  trace(logger(), {.context = "clip"});
  // The new area is intersected with the present one, so clipping can only shrink; a save before
  // and a restore after bring the larger area back.
  engine().PDF_clip(pdf_);
}

int PdflibWrapper::add_path_point(int path, double x, double y, const std::string& type,
                                  const std::string& optlist) {
  trace(logger(), {.context = "add_path_point"});
  // The returned handle belongs to a path object apart from the current path. It serves further
  // points and draw_path until delete_path frees it.
  return engine().PDF_add_path_point(pdf_, path, x, y, type.c_str(), optlist.c_str());
}

void PdflibWrapper::draw_path(int path, double x, double y, const std::string& optlist) {
  trace(logger(), {.context = "draw_path"});
  engine().PDF_draw_path(pdf_, path, x, y, optlist.c_str());
}

void PdflibWrapper::delete_path(int path) {
  trace(logger(), {.context = "delete_path"});
  engine().PDF_delete_path(pdf_, path);
}

// --- colours -----------------------------------------------------------------------

void PdflibWrapper::setcolor(const std::string& fstype, const std::string& colorspace, double c1,
                             double c2, double c3, double c4) {
  trace(logger(), {.context = "setcolor"});
  // All four components are always passed; how many of them count depends on the colour space, for
  // instance three for rgb and four for cmyk.
  engine().PDF_setcolor(pdf_, fstype.c_str(), colorspace.c_str(), c1, c2, c3, c4);
}

int PdflibWrapper::makespotcolor(const std::string& spotname) {
  trace(logger(), {.context = "makespotcolor"});
  // The spot colour takes its alternate values from the current fill colour, so setcolor has to
  // come first.
  return engine().PDF_makespotcolor(pdf_, spotname.c_str(), 0);
}

// --- object containers --------------------------------------------------------------

int PdflibWrapper::poca_new(const std::string& optlist) {
  trace(logger(), {.context = "poca_new"});
  // Containers are not used up to engine 8: the handle is -1, and poca_insert and poca_delete do
  // nothing there, so callers can run the same sequence with every version.
  if (get_majorversion() <= 8) return -1;
  return engine().PDF_poca_new(pdf_, optlist.c_str());
}

void PdflibWrapper::poca_insert(int container, const std::string& optlist) {
  trace(logger(), {.context = "poca_insert"});
  if (get_majorversion() <= 8) return;
  engine().PDF_poca_insert(pdf_, container, optlist.c_str());
}

void PdflibWrapper::poca_delete(int container) {
  trace(logger(), {.context = "poca_delete"});
  if (get_majorversion() <= 8) return;
  // The recursive option also deletes containers nested in this one, so their handles must not be
  // used afterwards.
  engine().PDF_poca_delete(pdf_, container, "recursive=true");
}

// --- fonts and text -------------------------------------------------------------------

int PdflibWrapper::load_font(const std::string& fontname, const std::string& encoding,
                             const std::string& optlist) {
  trace(logger(), {.context = "load_font"});
  // An errorpolicy in optlist holds for this load only. With "return" a failure is not thrown, so
  // the caller has to test the returned handle.
  return underCallErrorPolicy(optlist, [&] {
    return engine().PDF_load_font(pdf_, fontname.c_str(), 0, encoding.c_str(), optlist.c_str());
  });
}

void PdflibWrapper::setfont(int font, double fontsize) {
  trace(logger(), {.context = "setfont"});
  engine().PDF_setfont(pdf_, font, fontsize);
}

double PdflibWrapper::info_font(int font, const std::string& keyword, const std::string& optlist) {
  trace(logger(), {.context = "info_font"});
  return engine().PDF_info_font(pdf_, font, keyword.c_str(), optlist.c_str());
}

void PdflibWrapper::show_xy(const std::string& text, double x, double y) {
  trace(logger(), {.context = "show_xy"});
  // This call has no length argument, so the text ends at its first null character.
  engine().PDF_show_xy(pdf_, text.c_str(), x, y);
}

int PdflibWrapper::create_textflow(const std::string& text, const std::string& optlist) {
  trace(logger(), {.context = "create_textflow"});
  return engine().PDF_create_textflow(pdf_, text.c_str(), 0, optlist.c_str());
}

std::string PdflibWrapper::fit_textflow(int textflow, double llx, double lly, double urx,
                                        double ury, const std::string& optlist) {
  trace(logger(), {.context = "fit_textflow"});
  // The answer tells why placing stopped, such as _stop or _boxfull; after _boxfull the same
  // textflow can be continued in another box. toStr copies the text before a later engine call can
  // replace it.
  return EngineText::toStr(
      engine().PDF_fit_textflow(pdf_, textflow, llx, lly, urx, ury, optlist.c_str()));
}

double PdflibWrapper::info_textflow(int textflow, const std::string& keyword) {
  trace(logger(), {.context = "info_textflow"});
  return engine().PDF_info_textflow(pdf_, textflow, keyword.c_str());
}

double PdflibWrapper::info_matchbox(const std::string& boxname, int num,
                                    const std::string& keyword) {
  trace(logger(), {.context = "info_matchbox"});
  return engine().PDF_info_matchbox(pdf_, boxname.c_str(), 0, num, keyword.c_str());
}

// --- images and graphics ----------------------------------------------------------------

int PdflibWrapper::load_image(const std::string& filename) {
  trace(logger(), {.context = "load_image"});
  // With "auto" the engine detects the image type itself. The method accepts no options, so a
  // failed load follows the policy set for the whole object.
  return engine().PDF_load_image(pdf_, "auto", filename.c_str(), 0, "");
}

void PdflibWrapper::fit_image(int image, const std::string& optlist) {
  trace(logger(), {.context = "fit_image"});
  // The reference point is fixed at 0, 0; an offset has to come from optlist or from an earlier
  // translate.
  engine().PDF_fit_image(pdf_, image, 0, 0, optlist.c_str());
}

double PdflibWrapper::info_image(int image, const std::string& keyword) {
  trace(logger(), {.context = "info_image"});
  return engine().PDF_info_image(pdf_, image, keyword.c_str(), "");
}

int PdflibWrapper::load_graphics(const std::string& filename) {
  trace(logger(), {.context = "load_graphics"});
  return engine().PDF_load_graphics(pdf_, "auto", filename.c_str(), 0, "");
}

void PdflibWrapper::fit_graphics(int graphics, const std::string& optlist) {
  trace(logger(), {.context = "fit_graphics"});
  engine().PDF_fit_graphics(pdf_, graphics, 0, 0, optlist.c_str());
}

// --- imported documents and pages ---------------------------------------------------------

int PdflibWrapper::open_pdi_document(const std::string& filename, const std::string& optlist) {
  trace(logger(), {.context = "open_pdi_document"});
  // The per-call policy covers only the engine's own opening of the file, not the PLOP one below.
  const int doc = underCallErrorPolicy(optlist, [&] {
    return engine().PDF_open_pdi_document(pdf_, filename.c_str(), 0, optlist.c_str());
  });
  // PLOP has handles of its own, so the map leads from the engine's handle to the matching one for
  // the pCOS queries.
  if (plopWrapper_) plopDocuments_[doc] = plopWrapper_->open_document(filename);
  return doc;
}

void PdflibWrapper::close_pdi_document(int doc) {
  trace(logger(), {.context = "close_pdi_document"});
  // Cached answers go with the document; otherwise a later document given the same handle number
  // would receive them.
  pcosStrings_.erase(doc);
  pcosNumbers_.erase(doc);
  engine().PDF_close_pdi_document(pdf_, doc);
  if (plopWrapper_) {
    auto it = plopDocuments_.find(doc);
    if (it == plopDocuments_.end()) {
      // By this point the engine has already closed its document; the exception concerns only the
      // PLOP side.
      throw std::out_of_range("No PLOP document for the imported document " + intToText(doc));
    }
    plopWrapper_->close_document(it->second);
    plopDocuments_.erase(it);
  }
}

int PdflibWrapper::open_pdi_page(int doc, int pagenumber, const std::string& optlist) {
  trace(logger(), {.context = "open_pdi_page"});
  // Pages count from 1. The handle depends on the open document, so close_pdi_page belongs before
  // close_pdi_document.
  return engine().PDF_open_pdi_page(pdf_, doc, pagenumber, optlist.c_str());
}

void PdflibWrapper::close_pdi_page(int page) {
  trace(logger(), {.context = "close_pdi_page"});
  engine().PDF_close_pdi_page(pdf_, page);
}

void PdflibWrapper::fit_pdi_page(int page, const std::string& optlist) {
  trace(logger(), {.context = "fit_pdi_page"});
  // Placed at 0, 0 like images. This has to happen before the page's blocks are filled.
  engine().PDF_fit_pdi_page(pdf_, page, 0, 0, optlist.c_str());
}

double PdflibWrapper::info_pdi_page(int page, const std::string& keyword) {
  trace(logger(), {.context = "info_pdi_page"});
  return engine().PDF_info_pdi_page(pdf_, page, keyword.c_str(), "");
}

// --- blocks ------------------------------------------------------------------------------

int PdflibWrapper::fill_textblock(int page, const std::string& blockname, const std::string& text,
                                  const std::string& optlist) {
  trace(logger(), {.context = "fill_textblock"});
  // The page is a handle from open_pdi_page, not a page number; the same goes for the other two
  // block calls.
  return engine().PDF_fill_textblock(pdf_, page, blockname.c_str(), text.c_str(), 0,
                                     optlist.c_str());
}

int PdflibWrapper::fill_imageblock(int page, const std::string& blockname, int image,
                                   const std::string& optlist) {
  trace(logger(), {.context = "fill_imageblock"});
  return engine().PDF_fill_imageblock(pdf_, page, blockname.c_str(), image, optlist.c_str());
}

int PdflibWrapper::fill_pdfblock(int page, const std::string& blockname, int contents,
                                 const std::string& optlist) {
  trace(logger(), {.context = "fill_pdfblock"});
  // The contents argument is the handle of another imported page, which is placed into the block.
  return engine().PDF_fill_pdfblock(pdf_, page, blockname.c_str(), contents, optlist.c_str());
}

// --- pCOS ------------------------------------------------------------------------------------

std::string PdflibWrapper::pcos_get_string(int doc, const std::string& path) {
  trace(logger(), {.context = "pcos_get_string"});
  if (plopWrapper_) {
    if (logger().isLoggable(Level::FINEST)) {
      finest(logger(), "pdflib->plop->pcos_get_string(" + path + ")");
    }
    // PLOP answers are not cached here, and at() throws std::out_of_range for a document that
    // open_pdi_document did not register.
    return plopWrapper_->pcos_get_string(plopDocuments_.at(doc), path);
  }
  if (logger().isLoggable(Level::FINEST)) finest(logger(), "pdflib->pcos_get_string(" + path + ")");
  // Answers are kept per document and path, which relies on an imported document not changing
  // while it is open.
  auto& cache = pcosStrings_[doc];
  auto it = cache.find(path);
  if (it == cache.end()) {
    std::string answer;
    // Engine 10 has a pCOS call of its own; older ones answer the same path through the general
    // parameter query.
    if (loaderMajor() >= 10) {
      answer = EngineText::toStr(engine().PDF_pcos_get_string(pdf_, doc, path.c_str()));
    } else {
      int length = 0;  // written by the engine, not read
      answer = EngineText::toStr(
          engine().PDF_get_pdi_parameter(pdf_, path.c_str(), doc, -1, 0, &length));
    }
    // Stored only after the engine has answered, so a query that throws leaves no entry for its
    // path and is asked again next time.
    it = cache.emplace(path, std::move(answer)).first;
  }
  return it->second;
}

double PdflibWrapper::pcos_get_number(int doc, const std::string& path) {
  trace(logger(), {.context = "pcos_get_number"});
  if (plopWrapper_) {
    if (logger().isLoggable(Level::FINEST)) {
      finest(logger(), "pdflib->plop->pcos_get_number(" + path + ")");
    }
    // Numbers take the same route as strings: PLOP first when present, with std::out_of_range for
    // an unregistered document.
    return plopWrapper_->pcos_get_number(plopDocuments_.at(doc), path);
  }
  if (logger().isLoggable(Level::FINEST)) finest(logger(), "pdflib->pcos_get_number(" + path + ")");
  // Numbers have a cache separate from the strings, so one path can be queried both ways without a
  // clash.
  auto& cache = pcosNumbers_[doc];
  auto it = cache.find(path);
  if (it == cache.end()) {
    // The same version split as for strings, with the value query in place of the parameter query
    // below 10.
    const double answer = loaderMajor() >= 10
                              ? engine().PDF_pcos_get_number(pdf_, doc, path.c_str())
                              : engine().PDF_get_pdi_value(pdf_, path.c_str(), doc, -1, 0);
    it = cache.emplace(path, answer).first;
  }
  return it->second;
}
