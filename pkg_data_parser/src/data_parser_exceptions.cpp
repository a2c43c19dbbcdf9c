/*
 * Builds the refusal texts: the members a and b become "{a, b}", and an empty list becomes "{}".
 */
#include "pkg_data_parser/data_parser_exceptions.h"

// The base is initialised first, so the text is still whole when the message is built.
DataParserException::DataParserException(const std::string& kind, std::string text)
    : std::runtime_error(kind + "(" + text + ")"), text_(std::move(text)) {}

std::string DataParserException::setText(const std::vector<std::string>& members) {
  std::string text = "{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) text += ", ";
    text += members[i];
  }
  return text + "}";
}
