#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pkg_imposition/imposition_parameters.h"
#include "pkg_imposition_enums/anchor.h"
#include "pkg_imposition_enums/facing.h"
#include "pkg_imposition_enums/flow_direction.h"
#include "pkg_imposition_enums/flow_start.h"
#include "pkg_imposition_enums/imposition_type.h"
#include "pkg_imposition_enums/orientate.h"
#include "pkg_imposition_enums/output_device.h"
#include "pkg_imposition_enums/position.h"

class ImpositionGenerator;

// The typed way to make imposition settings: every field must be set (an
// empty list or text counts as set) before build.
class ImpositionGeneratorBuilder {
 public:
  std::optional<Anchor> horizontalAnchor;
  std::optional<Anchor> verticalAnchor;
  std::optional<std::vector<Anchor>> sluglinesLocation;
  std::optional<Facing> fitboxFacing;
  std::optional<FlowDirection> flowDirection;
  std::optional<FlowStart> flowStart;
  std::optional<ImpositionType> impositionType;
  std::optional<Orientate> fitboxOrientation;
  std::optional<OutputDevice> outputDevice;
  std::optional<Position> pagePosition;
  std::optional<Position> sheetPosition;
  std::optional<std::string> fileSpec;
  std::optional<std::string> name;
  std::optional<bool> cropmarksAdd;
  std::optional<bool> properPageboxes;
  std::optional<bool> sluglinesAdd;
  std::optional<double> bleed;
  std::optional<double> cropmarksLength;
  std::optional<double> cropmarksWidth;
  std::optional<double> fitboxRotation;
  std::optional<double> pageHeight;
  std::optional<double> pageWidth;
  std::optional<double> sheetHeight;
  std::optional<double> sheetWidth;
  std::optional<std::vector<double>> horizontalInterspace;
  std::optional<std::vector<double>> horizontalLines;
  std::optional<std::vector<double>> verticalInterspace;
  std::optional<std::vector<double>> verticalLines;
  std::optional<std::int64_t> columns;
  std::optional<std::int64_t> rows;
  std::optional<double> offsetX;
  std::optional<double> offsetY;

  // Fails with std::runtime_error "Must supply <field>" for the first unset
  // field, in the order above.
  const ImpositionGeneratorBuilder& validate() const;
  // validate, then the generator.
  ImpositionGenerator build() const;
};

// Imposition settings made from a complete builder.
class ImpositionGenerator {
 public:
  static ImpositionGeneratorBuilder builder() { return {}; }

  // The builder's fields stored under their keys, then checked as
  // ImpositionParameters::fromMap does (an empty name or file-spec is filled
  // from the page dimensions).
  explicit ImpositionGenerator(const ImpositionGeneratorBuilder& builder);

  const ImpositionParameters& parameters() const { return parameters_; }

 private:
  ImpositionParameters parameters_;
};
