#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pkg_pdflib/generator/color_parser_mixin.h"

class ScriptController;

namespace pugi {
class xml_node;
}

// Turns the markup of "xhtml" text flows into the engine's textflow text:
// paragraphs, bold, italic and underlined spans, elements and "style"
// attributes naming entries of the document's stylesheet, and <?pdflib ...?>
// instructions become inline option lists and macro calls. Texts of any other
// flow type pass through unchanged.
//
// One handler serves one text token: after getPdflibText, optionListChar is
// the character that opens the option lists of the result, "<" unless the
// text itself holds "<" (then the first lower character that the result does
// not hold).
class XhtmlHandler : public ColorParserMixin {
 public:
  explicit XhtmlHandler(const ScriptController& controller) : controller_(controller) {}

  // Markup that is not well-formed fails with its parse error; a comment, a
  // CDATA section, a declaration or an instruction for another target fails
  // with "Unhandled".
  std::string getPdflibText(const std::string& text, const std::string& flowtype);

  char optionListChar = '<';

 private:
  // The style in effect at one level of the element nesting.
  struct _StyleObject {
    std::string color;
    std::string textAlign;
    std::string fontSize;
    std::string fontFamily;
    std::string letterSpacing;
    bool bold = false;
    bool italic = false;
    bool underline = false;
  };

  void _parseStyleSheet();
  void _expand(const pugi::xml_node& node);
  void _startElement(const pugi::xml_node& element, const std::string& name);
  void _endElement(const std::string& name);
  void _instruction(std::string_view data);
  _StyleObject _parseStyle(const std::string* body) const;
  _StyleObject _copyStyle() const;
  std::string _applyStartStyle(const std::string& key) const;
  std::string _applyEndStyle(const std::string& key) const;
  std::string _resolveStyle(const std::string& key, const _StyleObject& target,
                            const _StyleObject& from) const;
  const _StyleObject& _enclosing() const;
  std::string _optionList(std::string_view options) const;

  const ScriptController& controller_;
  bool clash_ = false;
  std::map<std::string, std::string> styles_;
  std::vector<_StyleObject> stack_;
  std::string output_;
};
