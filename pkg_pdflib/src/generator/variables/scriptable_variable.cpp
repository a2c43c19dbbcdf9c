/*
 * Turns a script value into a number or an option text. The value is a callback, which is run with
 * the controller and a context, or JSON, whose text may be a formula. The context is a JSON object
 * of names such as "page_width", gathered from the controller's data and from engine queries when
 * first needed, then kept in context_ for later calls. getDouble discards and refills it when
 * evaluating a formula throws, and tries once more.
 */
#include "pkg_pdflib/generator/scriptable_variable.h"

#include <array>
#include <string_view>

#include "pkg_core/double_extension.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/text_answers.h"
#include "pkg_pdflib/generator/expression.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_errors.h"

namespace {

Logger& logger() {
  return Logger::get("ScriptableVariable");
}

// One font query: the keyword, the option sent with it, and whether the number the engine answers
// is the index of a text to fetch with get_string.
struct Query {
  std::string_view keyword;
  std::string_view option;
  bool text;
};

constexpr std::array<Query, 27> kFontQueries{{
    {"ascender", "", false},     {"capheight", "", false},       {"cid", "", false},
    {"cidfont", "", false},      {"codepagelist", "", true},     {"descender", "", false},
    {"encoding", "api", true},   {"encoding", "actual", true},   {"fallbackfont", "", false},
    {"familyname", "", true},    {"fontfile", "", true},         {"fontname", "api", true},
    {"fontname", "full", true},  {"fontname", "acrobat", true},  {"fontstyle", "", true},
    {"fonttype", "", true},      {"italicangle", "", false},     {"linegap", "", false},
    {"outlineformat", "", true}, {"replacementchar", "", false}, {"standardfont", "", false},
    {"symbolfont", "", false},   {"unicodefont", "", false},     {"weight", "", false},
    {"willembed", "", false},    {"willsubset", "", false},      {"xheight", "", false},
}};

// Like Query but without an option. Entries with fromGeneration9 are skipped when the engine's
// major version is below 9.
struct ImageQuery {
  std::string_view keyword;
  bool text;
  bool fromGeneration9;
};

constexpr std::array<ImageQuery, 17> kImageQueries{{
    {"clippingpath", false, false},
    {"checkcolorspace", false, true},
    {"filename", true, false},
    {"iccprofile", false, false},
    {"imageheight", false, false},
    {"imagemask", false, false},
    {"imagetype", true, false},
    {"imagewidth", false, false},
    {"infomode", false, true},
    {"mirroringx", false, false},
    {"mirroringy", false, false},
    {"orientation", false, false},
    {"resx", false, false},
    {"resy", false, false},
    {"strips", false, false},
    {"transparent", false, false},
    {"xid", false, true},
}};

constexpr std::array<std::string_view, 13> kMatchboxKeywords{
    "boundingbox", "exists", "height", "rectangle", "width", "x1", "y1",
    "x2",          "y2",     "x3",     "y3",        "x4",    "y4"};

// The page keywords; the two object sizes only from engine generation 9 on.
constexpr std::array<std::string_view, 15> kPageKeywords{
    "boundingbox", "fitscalex", "fitscaley", "height", "objectheight", "objectwidth", "width", "x1",
    "y1",          "x2",        "y2",        "x3",     "y3",           "x4",          "y4"};

constexpr std::array<std::string_view, 35> kTextflowKeywords{"boundingbox",
                                                             "boxlinecount",
                                                             "firstparalinecount",
                                                             "firstlinedist",
                                                             "fittext",
                                                             "fontscale",
                                                             "lastfont",
                                                             "lastfontsize",
                                                             "lastmark",
                                                             "lastlinedist",
                                                             "lastparalinecount",
                                                             "leading",
                                                             "leftlinex",
                                                             "leftliney",
                                                             "maxlinelength",
                                                             "maxliney",
                                                             "minlinelength",
                                                             "minliney",
                                                             "returnreason",
                                                             "rightlinex",
                                                             "rightliney",
                                                             "split",
                                                             "textendx",
                                                             "textendy",
                                                             "textheight",
                                                             "textwidth",
                                                             "used",
                                                             "x1",
                                                             "y1",
                                                             "x2",
                                                             "y2",
                                                             "x3",
                                                             "y3",
                                                             "x4",
                                                             "y4"};

// One point is 25.4 / 72 millimetres. Formulas see this factor as "point" and its inverse as
// "points_per_mm", so 10 * points_per_mm turns 10 mm into about 28.35 points.
constexpr double kMillimetresPerPoint = 0.35277777777777775;
constexpr double kPointsPerMillimetre = 2.834645669291339;

double rounded(double value) {
  return DoubleExtension::toPrecision(value, 6);
}

// A number read from a value's text form; 0 when it holds none.
double numberOfText(const ScriptJson& value) {
  // A string is read without quotes; other JSON kinds go through dump, which writes the integer 12
  // as "12".
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  return DoubleExtension::tryParse(text).value_or(0);
}

// Used for log lines. Strings are taken directly because dump would put them in quotes.
std::string valueText(const ScriptJson& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return intToText(value.get<std::int64_t>());
  if (value.is_number()) return doubleToText(value.get<double>());
  return value.dump();
}

std::string contextText(const ScriptJson& context) {
  std::string text = "{";
  for (const auto& [key, value] : context.items()) {
    if (text.size() > 1) text += ", ";
    text += key + ": " + valueText(value);
  }
  return text + "}";
}

// The alternatives tested here keep their JSON kind, so a number stays usable in a formula.
// Whatever is left becomes the text that blockValueText gives.
ScriptJson blockValueJson(const BlockValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<double>(&value)) return *number;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  if (const auto* numbers = std::get_if<std::vector<double>>(&value)) return *numbers;
  return blockValueText(value);
}

// Overwrites keys that are already there, so the family merged last wins when two share a name.
void merge(ScriptJson& context, const ScriptJson& family) {
  for (const auto& [key, value] : family.items()) context[key] = value;
}

}  // namespace

// A missing value counts as 0, just as JSON null and an empty text do in the overload below.
double ScriptableVariable::getDouble(const std::optional<ScriptValue>& value) {
  return value ? getDouble(*value) : 0.0;
}

// Tries the cheap readings first: a JSON number or a text such as "12.5" is converted directly and
// needs no context, so no engine queries are made for it. A text that does not parse as a number
// is evaluated as a formula.
double ScriptableVariable::getDouble(const ScriptValue& value) {
  if (const auto* callback = value.callback()) {
    const ScriptJson result = (**callback)(controller_, getContext());
    // A text answered by a callback is read as a plain number, not evaluated as a formula, and
    // counts as 0 when it holds none.
    return rounded(result.is_number_float() ? result.get<double>() : numberOfText(result));
  }
  const ScriptJson& json = *value.json();
  if (json.is_null()) return 0.0;
  if (json.is_number_float()) return rounded(json.get<double>());
  if (!json.is_string()) return rounded(numberOfText(json));
  const std::string& text = json.get_ref<const std::string&>();
  if (text.empty()) return 0.0;
  if (const auto number = DoubleExtension::tryParse(text)) return rounded(*number);
  try {
    return evaluateText(text);
  } catch (const std::exception&) {
    // Reached by exceptions that _tryDoubleExpression lets out; a name without a value is not
    // among them, as it ends there as no result and so as 0. getContext fills only an empty
    // context, so context_ has to be emptied first for the second try to see current data. If that
    // try throws too, the exception goes to the caller.
    context_ = ScriptJson::object();
    getContext();
    return evaluateText(text);
  }
}

double ScriptableVariable::evaluateText(const std::string& text) {
  return rounded(_tryDoubleExpression(text).value_or(0.0));
}

// Answers none, after logging, when evaluation fails: a name has no value or null, a value inside
// a longer formula is not a number, or the parser reports an error. A syntax error or a result
// that is not a number throws instead.
std::optional<double> ScriptableVariable::_tryDoubleExpression(const std::string& text) {
  if (context_.empty()) {
    // Holds the same families as in getContext, but with the page last. A template block "page"
    // with a property "width" also makes the key "page_width"; in this order the page's own width
    // wins.
    fill({Family::fonts, Family::images, Family::matchboxes, Family::masterPage,
          Family::templatePage, Family::textflows, Family::page});
  }
  // Parsed anew on each call and outside the try, so a syntax error is not turned into an empty
  // result.
  const Expression expression(text);
  ScriptJson result;
  try {
    result = expression.evaluate(context_);
  } catch (const ExpressionEvaluationError& error) {
    Logger& log = logger();
    // The level is tested first because writing out the whole context is costly: it can hold
    // dozens of keys for each font, image and text flow.
    if (log.isLoggable(Level::SEVERE)) {
      for (const auto& [key, value] : context_.items()) {
        log.severe("\tcontext: " + key + "  = " + valueText(value));
      }
    }
    if (log.isLoggable(Level::INFO)) {
      log.info(".");
      log.info("Context: " + contextText(context_));
      log.info("Expression: " + text + " = null");
    }
    log.warning(std::string("Exception: ") + error.what());
    return std::nullopt;
  }
  Logger& log = logger();
  if (log.isLoggable(Level::INFO)) {
    log.info(".");
    log.info("Context: " + contextText(context_));
    log.info("Expression: " + text + " = " + valueText(result));
  }
  // Expression hands back the value of a lone name as it is, so a formula such as
  // "image_logo_filename" can answer a text. That is refused here.
  if (!result.is_number()) {
    throw ScriptTypeError("The expression " + text + " answers " + jsonValueText(result) +
                          ", which is not a number");
  }
  return result.get<double>();
}

// Nothing is evaluated as a formula here. A missing value or JSON null gives an empty text, a
// callback's text is returned as it came, and a JSON text is trimmed. Other kinds throw, including
// numbers.
std::string ScriptableVariable::getOptions(const std::optional<ScriptValue>& value) {
  if (!value) return "";
  if (const auto* callback = value->callback()) {
    const ScriptJson result = (**callback)(controller_, getContext());
    if (!result.is_string()) {
      throw ScriptTypeError("An option callback answered " + jsonValueText(result) +
                            ", which is not a text");
    }
    return result.get<std::string>();
  }
  const ScriptJson& json = *value->json();
  if (json.is_null()) return "";
  if (!json.is_string()) {
    throw ScriptTypeError("An option list must be a text, not " + jsonValueText(json));
  }
  // Every page of a document names the same few option lists.
  thread_local TextAnswers<std::string> trimmed;
  return trimmed(json.get_ref<const std::string&>(),
                 [](std::string_view text) { return StringExtension::trimAll(text); });
}

// The reference is to the member itself, so a later fill changes what the holder sees.
const ScriptJson& ScriptableVariable::getContext() {
  // Empty means not filled yet. This works because fill puts in the two unit factors even when the
  // document has no fonts, images or pages to describe.
  if (context_.empty()) {
    // With the page first, later families win on a shared key. Whichever caller finds the context
    // empty sets the order that holds until the next fill.
    fill({Family::page, Family::fonts, Family::images, Family::matchboxes, Family::masterPage,
          Family::templatePage, Family::textflows});
  }
  return context_;
}

// Starts from a new object, so names of things that are gone do not linger. If a family throws
// part-way, context_ stays partly filled and no longer counts as empty; it must be emptied before
// getContext will fill it again.
void ScriptableVariable::fill(std::initializer_list<Family> families) {
  context_ = ScriptJson::object();
  context_["point"] = kMillimetresPerPoint;
  context_["points_per_mm"] = kPointsPerMillimetre;
  for (Family family : families) addFamily(family);
}

void ScriptableVariable::addFamily(Family family) {
  const DictData& dict = controller_.dictData();
  switch (family) {
    case Family::page:
      return merge(context_, pageFamily());
    case Family::fonts:
      return merge(context_, fontFamily());
    case Family::images:
      return merge(context_, imageFamily());
    case Family::matchboxes:
      return merge(context_, matchboxFamily());
    case Family::masterPage:
      // A handle of -1 stands for no master page. Its keys are then left out instead of being
      // asked from the engine.
      if (dict.masterPageHandle != -1) {
        merge(context_, pdiPageFamily("masterpage_", dict.masterPageHandle));
      }
      return;
    case Family::templatePage:
      return merge(context_, templatePageFamily());
    case Family::textflows:
      return merge(context_, textflowFamily());
  }
}

// The size comes from the controller's media box, so this family needs no engine call.
ScriptJson ScriptableVariable::pageFamily() const {
  const MediaBox& box = controller_.dictData().mediaBox;
  ScriptJson family = ScriptJson::object();
  family["page_width"] = box.size().width;
  family["page_height"] = box.size().height;
  return family;
}

// Keys are "font_", the font's name and the keyword, followed by the option if there is one: a
// font "body" gives "font_body_ascender" and "font_body_fontname_api".
ScriptJson ScriptableVariable::fontFamily() const {
  PdflibWrapper& engine = controller_.pdflibWrapper();
  ScriptJson family = ScriptJson::object();
  const auto& fonts = controller_.dictData().fonts;
  // The version is asked only when there are fonts, which saves an engine call for a document
  // without them.
  const bool generation10 = !fonts.empty() && engine.get_majorversion() >= 10;
  for (const auto& [name, handle] : fonts) {
    const std::string prefix = "font_" + name + "_";
    family[prefix + "handle"] = handle;
    for (const Query& query : kFontQueries) {
      std::string key = prefix + std::string(query.keyword);
      if (!query.option.empty()) key += "_" + std::string(query.option);
      const std::string keyword(query.keyword), option(query.option);
      if (!query.text) {
        family[key] = engine.info_font(handle, keyword, option);
      } else if (generation10) {
        const int index = static_cast<int>(engine.info_font(handle, keyword, option));
        // An index of -1 means the engine has no text for this query. The key is then left out, as
        // are all text keys below major version 10, and a formula that names it finds no value.
        if (index != -1) family[key] = engine.get_string(index);
      }
    }
  }
  return family;
}

// Works like fontFamily with other limits: text answers are fetched from major version 9 on, and
// below it the keywords marked fromGeneration9 are not asked at all.
ScriptJson ScriptableVariable::imageFamily() const {
  PdflibWrapper& engine = controller_.pdflibWrapper();
  ScriptJson family = ScriptJson::object();
  const auto& images = controller_.dictData().images;
  const bool generation9 = !images.empty() && engine.get_majorversion() >= 9;
  for (const auto& [name, handle] : images) {
    const std::string prefix = "image_" + name + "_";
    family[prefix + "handle"] = handle;
    for (const ImageQuery& query : kImageQueries) {
      if (query.fromGeneration9 && !generation9) continue;
      const std::string keyword(query.keyword);
      if (!query.text) {
        family[prefix + keyword] = engine.info_image(handle, keyword);
      } else if (generation9) {
        const int index = static_cast<int>(engine.info_image(handle, keyword));
        if (index != -1) family[prefix + keyword] = engine.get_string(index);
      }
    }
  }
  return family;
}

// Asks in two rounds: under "*" for the number of matchboxes and the name of each, then under that
// name for the number of its instances. Number 0 goes with the count queries, so boxes and
// instances are numbered from 1. The second instance of a box "logo" gives keys such as
// "matchbox_logo_2_width".
ScriptJson ScriptableVariable::matchboxFamily() const {
  PdflibWrapper& engine = controller_.pdflibWrapper();
  ScriptJson family = ScriptJson::object();
  const int boxes = static_cast<int>(engine.info_matchbox("*", 0, "count"));
  for (int i = 1; i <= boxes; ++i) {
    const int index = static_cast<int>(engine.info_matchbox("*", i, "name"));
    const std::string name = index == -1 ? "" : engine.get_string(index);
    const int instances = static_cast<int>(engine.info_matchbox(name, 0, "count"));
    for (int j = 1; j <= instances; ++j) {
      const std::string prefix = "matchbox_" + name + "_" + intToText(j) + "_";
      for (std::string_view keyword : kMatchboxKeywords) {
        family[prefix + std::string(keyword)] = engine.info_matchbox(name, j, std::string(keyword));
      }
    }
  }
  return family;
}

// Serves the master page and the template page, which differ only in the prefix:
// "masterpage_width" and "templatepage_width". The handle must not be -1; both callers test this
// first.
ScriptJson ScriptableVariable::pdiPageFamily(const std::string& prefix, int page) const {
  PdflibWrapper& engine = controller_.pdflibWrapper();
  ScriptJson family = ScriptJson::object();
  const bool generation9 = engine.get_majorversion() >= 9;
  for (std::string_view keyword : kPageKeywords) {
    if (!generation9 && (keyword == "objectheight" || keyword == "objectwidth")) continue;
    family[prefix + std::string(keyword)] = engine.info_pdi_page(page, std::string(keyword));
  }
  return family;
}

// Joins the template page's measures with the block properties of its document. The page handle
// leads to a document handle, that to the template's name, and the name to its blocks. A property
// "fontsize" of a block "title" becomes "title_fontsize"; with no family prefix, such keys can
// coincide with those of other families.
ScriptJson ScriptableVariable::templatePageFamily() const {
  DictData& dict = controller_.dictData();
  ScriptJson family = ScriptJson::object();
  if (dict.templatePageHandle != -1) {
    family = pdiPageFamily("templatepage_", dict.templatePageHandle);
  }
  const auto document = dict.templatePageDocuments.find(dict.templatePageHandle);
  const int documentHandle = document == dict.templatePageDocuments.end() ? -1 : document->second;
  for (const auto& [name, handle] : dict.templates) {
    if (handle != documentHandle) continue;
    auto blocks = dict.templateBlocks.find(name);
    // The first template with this document handle decides: the search ends with it, whether or
    // not it has blocks.
    if (blocks == dict.templateBlocks.end()) break;
    auto& fields = blocks.value();
    for (auto block = fields.begin(); block != fields.end(); ++block) {
      for (const auto& [key, value] : block.value().getBlockProps().entries()) {
        family[block->first + "_" + key] = blockValueJson(value);
      }
    }
    break;
  }
  return family;
}

// Each text flow costs one engine query for every keyword, plus one more for each text that is
// fetched.
ScriptJson ScriptableVariable::textflowFamily() const {
  PdflibWrapper& engine = controller_.pdflibWrapper();
  ScriptJson family = ScriptJson::object();
  for (const auto& [name, handle] : controller_.dictData().textflows) {
    const std::string prefix = "textflow_" + name + "_";
    family[prefix + "handle"] = handle;
    for (std::string_view keyword : kTextflowKeywords) {
      const std::string key = prefix + std::string(keyword);
      const double answer = engine.info_textflow(handle, std::string(keyword));
      // For these two keywords the engine answers a string index, so the text behind it is stored,
      // or no key at all for -1. The other answers are stored as numbers.
      if (keyword != "fittext" && keyword != "returnreason") {
        family[key] = answer;
      } else if (static_cast<int>(answer) != -1) {
        family[key] = engine.get_string(static_cast<int>(answer));
      }
    }
  }
  return family;
}
