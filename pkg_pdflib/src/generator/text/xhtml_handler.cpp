/*
 * Converts XHTML markup into PDFlib text with inline option lists. The style sheet is read into
 * named style texts, the markup is parsed, and a walk over its tree keeps a stack with one style
 * per open element. Start and end tags write only the settings that differ between an element's
 * style and the one around it. If the character that opens option lists also occurs in the text,
 * the conversion starts again with another one, so callers must read optionListChar after the
 * conversion.
 */
#include "pkg_pdflib/generator/xhtml_handler.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/text_answers.h"
#include "pkg_pdflib/script_controller.h"

namespace {

std::string localName(const char* name) {
  const std::string_view full(name);
  // A namespace prefix is dropped, so "x:p" is treated as "p".
  const auto colon = full.find(':');
  return std::string(colon == std::string_view::npos ? full : full.substr(colon + 1));
}

bool isJustify(const std::string& alignment) {
  return StringExtension::equalsIgnoreCase(alignment, "justify");
}

}  // namespace

std::string XhtmlHandler::getPdflibText(const std::string& text, const std::string& flowtype) {
  // Reset on each pass, since the method calls itself after a clash. Text that is not XHTML
  // returns unchanged.
  clash_ = false;
  if (!StringExtension::equalsIgnoreCase(flowtype, "xhtml")) return text;
  _parseStyleSheet();

  // The wrapper gives a fragment the single root that XML needs; _startElement and _endElement
  // ignore "text", so it writes nothing.
  const std::string markup = "<text>" + text + "</text>";
  pugi::xml_document document;
  // Blank-only text is kept because blanks between elements count. Instructions are needed for the
  // pdflib ones, and parsing comments and doctypes as nodes lets _expand refuse them instead of
  // losing them silently.
  const unsigned options = pugi::parse_default | pugi::parse_pi | pugi::parse_comments |
                           pugi::parse_declaration | pugi::parse_doctype | pugi::parse_ws_pcdata;
  const pugi::xml_parse_result parsed =
      document.load_buffer(markup.data(), markup.size(), options, pugi::encoding_utf8);
  // The offset counts from the wrapped markup and is therefore 6 higher than in the caller's text,
  // the length of "<text>".
  if (!parsed) {
    throw std::runtime_error(std::string("Markup is not well-formed: ") + parsed.description() +
                             " at offset " + intToText(parsed.offset) + " of " + markup);
  }

  // The bottom entry is the default style, so back() and _enclosing() have something to answer
  // with.
  stack_.assign(1, _StyleObject{});
  output_.clear();
  _expand(document);

  if (clash_) {
    // Tries the codes below the current one: after "<" (60) comes 59, then 58, until one is
    // missing from the output. As the code falls with each retry, the recursion must end.
    for (int code = static_cast<unsigned char>(optionListChar) - 1; code >= 1; --code) {
      if (output_.find(static_cast<char>(code)) == std::string::npos) {
        optionListChar = static_cast<char>(code);
        return getPdflibText(text, flowtype);
      }
    }
  }
  while (output_.ends_with("\n\n")) output_.pop_back();
  // At most one closing line break is left here; prepareTextflowText takes that one off.
  return output_;
}

void XhtmlHandler::_parseStyleSheet() {
  // Splits the sheet at each brace that brings the depth back to zero. "h {fontsize=12} p
  // {color:#ff0000}" gives h the text "fontsize=12" and p the text "color:#ff0000".
  styles_.clear();
  const std::string& sheet = controller_.dictData().stylesheet;
  int depth = 0;
  std::size_t segmentStart = 0;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    if (sheet[i] == '{') {
      ++depth;
    } else if (sheet[i] == '}') {
      // A stray closing brace ends a segment like any other; a segment
      // without an opening brace names no style.
      if (depth > 0) --depth;
      // An inner brace belongs to the body, so a style's text may hold nested lists.
      if (depth != 0) continue;
      const std::string segment =
          StringExtension::trim(std::string_view(sheet).substr(segmentStart, i - segmentStart));
      segmentStart = i + 1;
      const auto open = segment.find('{');
      if (open == std::string::npos) continue;
      // The name ends at the first opening brace. A style defined twice keeps its last text.
      styles_[StringExtension::trim(segment.substr(0, open))] =
          StringExtension::trim(segment.substr(open + 1));
    }
  }
}

// Walks the tree depth first, so the output follows the order of the document.
void XhtmlHandler::_expand(const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_document:
      for (const pugi::xml_node& child : node.children()) _expand(child);
      return;
    case pugi::node_element: {
      const std::string name = localName(node.name());
      _startElement(node, name);
      for (const pugi::xml_node& child : node.children()) _expand(child);
      _endElement(name);
      return;
    }
    case pugi::node_pcdata: {
      const std::string_view text = node.value();
      // Only the text itself can clash; the lists written by this class use the character on
      // purpose.
      if (text.find(optionListChar) != std::string_view::npos) clash_ = true;
      output_ += text;
      return;
    }
    case pugi::node_pi:
      if (StringExtension::equalsIgnoreCase(node.name(), "pdflib")) {
        _instruction(node.value());
        return;
      }
      break;
    default:
      break;
  }
  // Comments, doctypes, CDATA sections and instructions for other targets end up here.
  throw std::runtime_error("Unhandled");
}

// Each element except "text" pushes exactly one style, and _endElement pops exactly one. A new
// branch has to keep this balance, or later elements would be compared with the wrong styles.
void XhtmlHandler::_startElement(const pugi::xml_node& element, const std::string& name) {
  if (name == "text") return;
  std::string key = name;
  if (name == "em" || name == "i") {
    stack_.push_back(_copyStyle());
    stack_.back().italic = true;
  } else if (name == "strong" || name == "b") {
    stack_.push_back(_copyStyle());
    stack_.back().bold = true;
  } else if (name == "u") {
    stack_.push_back(_copyStyle());
    stack_.back().underline = true;
  } else {
    // A style attribute replaces the element's name as the key, so a span with the style "note"
    // looks up "note". An unknown key just inherits the surrounding style.
    const pugi::xml_attribute style = element.attribute("style");
    if (style) key = style.value();
    const auto entry = styles_.find(key);
    stack_.push_back(_parseStyle(entry == styles_.end() ? nullptr : &entry->second));
  }
  output_ += _applyStartStyle(key);
}

void XhtmlHandler::_endElement(const std::string& name) {
  if (name == "text") return;
  if (name == "p") {
    // Keeps the last line of a justified paragraph from being stretched to the full width.
    if (isJustify(stack_.back().textAlign)) output_ += _optionList("lastalignment=left");
    // The end style compares the closing style with the one around it, so it must be written
    // before the pop.
    output_ += _applyEndStyle("p");
    stack_.pop_back();
    output_ += '\n';
    return;
  }
  output_ += _applyEndStyle(name);
  stack_.pop_back();
}

void XhtmlHandler::_instruction(std::string_view data) {
  // In justified text the line before a forced break is stretched as well, and the instruction's
  // own text is not passed on. Elsewhere "nextline" is written as an ordinary option list, unless
  // a leader is given too.
  if (data.find("nextline") != std::string_view::npos && isJustify(stack_.back().textAlign)) {
    output_ += _optionList("lastalignment=justify");
    output_ += '\x13';
  } else if (data.find("leader=") != std::string_view::npos) {
    output_ += ' ';
    output_ += _optionList(data);
    output_ += '\t';
  } else {
    output_ += _optionList(data);
  }
}

XhtmlHandler::_StyleObject XhtmlHandler::_copyStyle() const {
  return stack_.empty() ? _StyleObject{} : stack_.back();
}

XhtmlHandler::_StyleObject XhtmlHandler::_parseStyle(const std::string* body) const {
  // Starts from the surrounding style, so whatever the style text leaves out is inherited.
  _StyleObject style = _copyStyle();
  if (body == nullptr) return style;
  // The settings of a style text in order, read once per text: the
  // paragraphs of every text flow name the same few styles.
  using Settings = std::vector<std::pair<std::string _StyleObject::*, std::string>>;
  // The answers are reused per style text, so the reading may depend on that text alone, never on
  // the stack or the element. Each thread has its own set and needs no lock.
  thread_local TextAnswers<Settings> settingsOf;
  const Settings& settings = settingsOf(*body, [](std::string_view text) {
    Settings read;
    std::string properties(text);
    // Brings the PDFlib spelling into the CSS one: "fontname=Arial fontsize=12" becomes
    // "fontname:Arial;fontsize:12".
    if (properties.find('=') != std::string::npos && properties.find(' ') != std::string::npos) {
      properties = StringExtension::replaceAll(properties, "=", ":");
      properties = StringExtension::replaceAll(properties, " ", ";");
    }
    std::size_t start = 0;
    while (start <= properties.size()) {
      std::size_t end = properties.find(';', start);
      if (end == std::string::npos) end = properties.size();
      const std::string item = StringExtension::trim(properties.substr(start, end - start));
      start = end + 1;
      // An item without a value sets nothing.
      const auto colon = item.find(':');
      if (colon == std::string::npos) continue;
      const std::string property = item.substr(0, colon);
      // The value ends at a second colon, so "color:a:b" gives "a".
      const auto valueEnd = item.find(':', colon + 1);
      const std::string value = item.substr(
          colon + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - colon - 1);
      if (property == "color") {
        read.emplace_back(&_StyleObject::color, value);
      } else if (property == "font-family" || property == "fontname") {
        read.emplace_back(&_StyleObject::fontFamily, value);
      } else if (property == "font-size" || property == "fontsize") {
        // The unit is dropped, "12px" becoming "12", because the value goes into a fontsize option
        // as it stands.
        read.emplace_back(&_StyleObject::fontSize, StringExtension::replaceAll(value, "px", ""));
      } else if (property == "letter-spacing") {
        read.emplace_back(&_StyleObject::letterSpacing, value);
      } else if (property == "text-align") {
        read.emplace_back(&_StyleObject::textAlign, value);
      }
    }
    return read;
  });
  // Applied in reading order, so a property given twice takes its last value.
  for (const auto& [field, value] : settings) style.*field = value;
  return style;
}

const XhtmlHandler::_StyleObject& XhtmlHandler::_enclosing() const {
  // With a single entry the style is its own surroundings, so no difference is found.
  return stack_.size() >= 2 ? stack_[stack_.size() - 2] : stack_.back();
}

std::string XhtmlHandler::_applyStartStyle(const std::string& key) const {
  std::string written;
  // The style sheet's macro is called first, as in "<&h>", so that the list of differences after
  // it has the last word.
  if (styles_.contains(key)) written += _optionList("&" + key);
  const std::string change = _resolveStyle(key, stack_.back(), _enclosing());
  if (!change.empty()) written += _optionList(StringExtension::trim(change));
  return written;
}

std::string XhtmlHandler::_applyEndStyle(const std::string& key) const {
  // The roles are swapped against the start: the surrounding style is now the target. A 12 point
  // element inside 10 point text opens with "fontsize=12" and closes with "fontsize=10".
  const std::string change = _resolveStyle(key, _enclosing(), stack_.back());
  return change.empty() ? "" : _optionList(StringExtension::trim(change));
}

std::string XhtmlHandler::_resolveStyle(const std::string& key, const _StyleObject& target,
                                        const _StyleObject& from) const {
  std::string change;
  // Alignment is written whenever the key is "p", without comparing it with the surrounding style.
  if (!target.textAlign.empty() && key == "p") {
    change += "alignment=" + StringExtension::toLowerCase(target.textAlign) + " maxspacing=5000 ";
  }
  if ((!target.fontFamily.empty() && target.fontFamily != from.fontFamily) ||
      target.bold != from.bold || target.italic != from.italic) {
    // The suffix is joined straight to the family: Helvetica in bold becomes "HelveticaBold". Bold
    // wins if both are set.
    change += "fontname=" + target.fontFamily;
    if (target.bold) {
      change += "Bold";
    } else if (target.italic) {
      change += "Italic";
    }
    const DictData& dict = controller_.dictData();
    // A registered encoding counts only if the family is among the run's fonts; everything else
    // uses unicode.
    std::string encoding = "unicode";
    if (dict.fonts.find(target.fontFamily) != dict.fonts.end()) {
      const auto known = dict.fontEncodings.find(target.fontFamily);
      if (known != dict.fontEncodings.end()) encoding = known->second;
    }
    change += " encoding=" + encoding + " ";
  }
  if (!target.fontSize.empty() && target.fontSize != from.fontSize) {
    change += "fontsize=" + target.fontSize + " ";
  }
  if (target.underline != from.underline) {
    change += target.underline ? "underline=true " : "underline=false ";
  }
  // Only colours that start with "#" are converted. Fill and stroke get the same one, so outlined
  // text matches.
  if (target.color != from.color && target.color.starts_with('#')) {
    const std::string color = parseColor(target.color, 1, 1)->toPdflibColor(controller_);
    change += "fillcolor=" + color + " strokecolor=" + color + " ";
  }
  return change;
}

// Only the opening character varies; the list is closed with ">" in every case, for example
// "<fontsize=12>".
std::string XhtmlHandler::_optionList(std::string_view options) const {
  std::string list(1, optionListChar);
  list += options;
  list += '>';
  return list;
}
