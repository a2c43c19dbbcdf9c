/*
 * Picks the double-sided matrix for that type and the single-sided one for any other.
 */
#include "pkg_imposition/imposition.h"

Imposition::Imposition(const ImpositionParameters& parameters)
    : matrix_(parameters.getImpositionType() == ImpositionType::double_sided
                  ? DoubleSidedFitBoxMatrix::createWith(parameters)
                  : SingleSidedFitBoxMatrix::createWith(parameters)) {}
