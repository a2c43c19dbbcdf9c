#pragma once

#include <memory>

#include "pkg_imposition/fit_box_matrix.h"
#include "pkg_imposition/imposition_parameters.h"

// Imposition settings with the geometry computed from them: a double-sided
// matrix for the type double_sided, else a single-sided one. Everything is
// computed here; settings that fail to read, a degenerate page ("Must supply a
// dimension") or an anchor that is not built (NotImplementedException) fail
// the construction.
class Imposition {
 public:
  explicit Imposition(const ImpositionParameters& parameters);

  const ImpositionParameters& parameters() const { return matrix_->parameters(); }
  const FitBoxMatrix& matrix() const { return *matrix_; }

 private:
  // Read-only once made, so copies of an imposition share it.
  std::shared_ptr<const FitBoxMatrix> matrix_;
};
