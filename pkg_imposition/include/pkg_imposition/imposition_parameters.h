#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "pkg_core/print_file_enums.h"
#include "pkg_imposition/mm_rect.h"
#include "pkg_imposition/parameter_key.h"
#include "pkg_imposition_enums/anchor.h"
#include "pkg_imposition_enums/facing.h"
#include "pkg_imposition_enums/flow_direction.h"
#include "pkg_imposition_enums/flow_start.h"
#include "pkg_imposition_enums/imposition_type.h"
#include "pkg_imposition_enums/orientate.h"

// The settings of one imposition: a map from the hyphenated key texts
// ("sheet-width", "flow-start", ...) to texts, numbers or flags, kept in the
// order the keys were first stored (the template records them in that order).
// Every getter reads its entry anew and turns it into a typed value; lengths
// are millimetres.
//
// Failures of the getters:
// - a text that names no member of the enumeration read (an absent key
//   included): std::invalid_argument "Invalid argument (name): No enum value
//   with that name: ..."; an absent or empty position reads as portrait;
// - a value that must be a text and is not (name, file-spec, the enumeration
//   keys, the interspaces): std::invalid_argument naming the key;
// - a list piece that is no number: std::invalid_argument "Invalid double: "
//   and the piece.
class ImpositionParameters {
 public:
  using Map = nlohmann::ordered_json;

  ImpositionParameters() = default;

  // All entries of `map` (a JSON object), then validateKeys.
  static ImpositionParameters fromMap(const Map& map);
  static ImpositionParameters fromMap(const ImpositionParameters& parameters);

  // Fills an empty file-spec with "template_<page>.pdf" and an empty name with
  // the page dimensions ("210x148"), then fails with std::runtime_error
  // "Missing keys:\n  " followed by "\"<key>\"\n  " for every required key
  // that is not in the map, in key order.
  void validateKeys();

  // Map operations.
  const Map& entries() const { return entries_; }
  bool contains(std::string_view key) const { return entries_.contains(key); }
  // Stores the value under the key; an existing key keeps its place.
  void set(std::string_view key, Map value);
  // Stores every entry of the JSON object `map`.
  void addAll(const Map& map);

  std::string getName() const;
  std::string getFileSpec() const;
  // The name when the map holds one (a null reads as ""), else the file name
  // of file-spec with its extension.
  std::string getFileName() const;
  // Left 0, top 0 and the size; a negative size reads as 0, and the size is
  // turned to match the position (portrait: never wider than high;
  // landscape: never higher than wide).
  MmRect getSheet() const;
  MmRect getPage() const;
  // The page's width "x" height, each to the nearest half ("148x210").
  std::string getPageDimensions() const;

  ImpositionType getImpositionType() const;
  Anchor getHorizontalAnchor() const;
  Anchor getVerticalAnchor() const;
  Orientate getFitBoxOrientation() const;
  double getFitBoxRotation() const;
  Facing getFitBoxFacing() const;
  FlowStart getPageflowStart() const;
  FlowDirection getPageflowDirection() const;
  // The bleed in millimetres, or in points for Unit::pt.
  double getBleed(Unit unit = Unit::mm) const;
  std::int64_t getRowCount() const;
  std::int64_t getColumnCount() const;
  // The gaps between columns, completed to columns - 1 values (always [0.0]
  // for a single column).
  std::vector<double> getHorizontalInterspace() const;
  // The gaps between rows, completed to rows - 1 values.
  std::vector<double> getVerticalInterspace() const;
  bool getUseCropmarks() const;
  double getCropmarkLength() const;
  double getCropmarkWidth() const;
  bool getUseSlugLines() const;
  // Read once from the text (pieces between "-", blank pieces skipped, each
  // piece an exact member name) and kept; later changes of the entry are not
  // seen.
  std::vector<Anchor> getSlugLinesLocations() const;
  bool getUseProperPageBoxes() const;
  // Offsets of the additional crop-mark lines.
  std::vector<double> getHorizontalLines() const;
  std::vector<double> getVerticalLines() const;
  double getOffsetX() const;
  double getOffsetY() const;

  // "ImpositionParameters(name=<name>, page=<page dimensions>)".
  std::string toString() const;

 private:
  // The value's text form; an absent key reads as "null".
  std::string textFormOf(ParameterKey key) const;
  // The value's text form; an absent key or a null reads as "".
  std::string textOrEmpty(ParameterKey key) const;
  // The text stored under the key; an absent key or a null reads as "".
  std::string requiredText(ParameterKey key) const;
  double numberOf(ParameterKey key, double fallback) const;
  std::int64_t integerOf(ParameterKey key) const;
  bool flagOf(ParameterKey key) const;
  MmRect rectangleEntry(ParameterKey position, ParameterKey width, ParameterKey height) const;
  std::vector<double> interspaceOf(ParameterKey key, std::int64_t count) const;
  std::vector<double> linesOf(ParameterKey key) const;

  Map entries_ = Map::object();
  mutable std::vector<Anchor> slugLineLocations_;
};
