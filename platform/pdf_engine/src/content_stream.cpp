/*
 * Appends operators to one growing string, operands first as PDF syntax wants, and ends each with
 * a line feed so that the next call cannot run into the previous token.
 */
#include "content_stream.h"

#include "number_text.h"

namespace pdfengine {

void ContentStream::op(std::initializer_list<double> operands, std::string_view op) {
  for (double v : operands) {
    appendReal(data_, v);
    data_ += ' ';
  }
  data_ += op;
  data_ += '\n';
}

void ContentStream::op(std::string_view op) {
  data_ += op;
  data_ += '\n';
}

void ContentStream::nameOp(std::string_view name, std::string_view op) {
  data_ += '/';
  data_ += name;
  data_ += ' ';
  data_ += op;
  data_ += '\n';
}

void ContentStream::matrix(const Matrix& m) {
  op({m.a, m.b, m.c, m.d, m.e, m.f}, "cm");
}

}  // namespace pdfengine
