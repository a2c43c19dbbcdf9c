// Builds a page's content stream. Other parts of the engine (drawing, placed
// pages, text) append operators through it; numbers go through the engine's
// own locale-independent writer.
#pragma once

#include <string>
#include <string_view>

#include "geometry.h"

namespace pdfengine {

class ContentStream {
 public:
  // Appends numbers separated by blanks, then the operator and a line end:
  // ops({10, 20}, "m") gives "10 20 m\n".
  void op(std::initializer_list<double> operands, std::string_view op);
  void op(std::string_view op);
  // "/Name op" with optional numbers before the name.
  void nameOp(std::string_view name, std::string_view op);
  void matrix(const Matrix& m);  // "a b c d e f cm"
  // Appends text as it stands (already valid content-stream syntax).
  void raw(std::string_view text) { data_ += text; }

  const std::string& data() const { return data_; }
  std::string take() { return std::move(data_); }
  bool empty() const { return data_.empty(); }

 private:
  std::string data_;
};

}  // namespace pdfengine
