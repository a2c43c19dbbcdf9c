#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "pkg_pdflib/box_types.h"
#include "pkg_pdflib_enums/block_property_enums.h"
#include "pkg_pdflib_enums/token_field_enums.h"

class PdiPage;

// An enumeration member in a block record, by its text form ("ColorSpace.gray").
struct BlockEnumValue {
  std::string text;
  friend bool operator==(const BlockEnumValue&, const BlockEnumValue&) = default;
};

// One value of a block record.
using BlockValue = std::variant<std::string, double, std::int64_t, bool, BlockEnumValue,
                                std::vector<double>, BoxPosition, BoxSize, BoxPlacement>;

// A value's text in the records' text forms: texts unchanged, reals in the
// system's real-number form, booleans "true"/"false", lists "[a, b]".
std::string blockValueText(const BlockValue& value);

// Entries under text keys, in the order they were made.
class BlockRecord {
 public:
  void add(std::string key, BlockValue value) {
    entries_.emplace_back(std::move(key), std::move(value));
  }
  // The value under `key`; std::out_of_range when there is none.
  const BlockValue& at(std::string_view key) const;
  const std::vector<std::pair<std::string, BlockValue>>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<std::pair<std::string, BlockValue>> entries_;
};

// A block's identity and dimensions (11 entries).
class BlockDim : public BlockRecord {
 public:
  std::string toString() const;
};

// All properties of a block under fixed lower-case keys (108 entries).
class BlockProps : public BlockRecord {
 public:
  std::string toString() const;
};

// One block of an imported page, addressed by its index on the page and read
// through pCOS below "pages[i]/blocks[j]". Every path is asked of the engine
// at most once per block; both records are made once and kept. Borrows the
// page.
class PdiBlock {
 public:
  PdiBlock(int index, PdiPage& page) : page_(&page), index_(index) {}

  int index() const { return index_; }

  const BlockDim& getBlockDim();
  const BlockProps& getBlockProps();

  // The block's queries for a key beginning with "/".
  std::string _pcos_get_string(const std::string& key);
  double _pcos_get_number(const std::string& key);
  std::string _pcos_get_type(const std::string& key);
  std::int64_t _pcos_get_length(const std::string& key);

  std::string getHorizontalTabPositionsPercentage();
  ColorSpace getFillColorSpace();
  std::string getExtraOptions();
  FitPosition getFitPosition();
  double getFillColorValue();
  std::string getDefaultImage();
  std::string getParagraphLeftIndentPercentage();
  std::string getSpreadLimitPercentage();
  std::int64_t getOrder();
  double getParagraphRightIndentValue();
  FontStyle getFontStyle();
  double getUnderlinePosition();
  OptionType getUnderlineWidthType();
  double getFirstLineDistanceValue();
  HorizontalFitPosition getHorizFitPosition();
  double getLastLineDistanceValue();
  std::string getCharacterSpacingPercentage();
  double getNoFitLimitValue();
  std::string getParagraphFirstIndentPercentage();
  std::int64_t getMaxLines();
  bool getContinueTextflow();
  std::string getStrokeColorName();
  std::string getAlignmentCharacter();
  double getStrokeColorValue();
  std::string getFontName();
  VerticalFitPosition getVertFitPosition();
  double getMinimumTracking();
  double getURY();
  std::string getShrinkLimitPercentage();
  double getWidth();
  double getUnderlineWidth();
  double getFontSize();
  std::string getType();
  BoxSize getSize();
  std::string getScriptFile();
  std::string getFillColorName();
  bool getStrikeout();
  AdjustMethod getAdjustMethod();
  OptionType getMaxLinesType();
  std::string getEncoding();
  bool getUnderline();
  double getRotation();
  std::string getHorizontalScalingPercentage();
  double getLeadingValue2();
  std::string getField();
  double getLLX();
  std::string getExtraOptions2();
  double getLeadingValue();
  double getCharacterSpacingValue();
  FirstLineDistance getFirstLineDistanceValueDescription();
  bool getEscapeSequence();
  double getWordSpacingValue();
  double getX();
  std::string getTabAlignmentCharacter();
  double getHeight();
  BlockSubType getSubType();
  BoxPosition getPosition();
  Alignment getAlignment();
  std::string getMinimumWordSpacingPercentage();
  TextRendering getTextRendering();
  std::string getNoFitLimitPercentage();
  std::string getLeadingPercentage();
  LastAlignment getLastAlignment();
  double getURX();
  bool getKerning();
  ColorSpace getStrokeColorSpace();
  std::string getMaximumWordSpacingPercentage();
  double getMinimumWordSpacingValue();
  double getShrinkLimitValue();
  std::vector<double> getFitPositionValues();
  std::string getParagraphRightIndentPercentage();
  BoxPlacement getPlacement();
  std::string getFitOrientationValue();
  BoxUseType getPDIuseBox();
  std::string getHorizontalTabPositionsValue();
  bool getFixedLeading();
  double getLLY();
  double getHorizFitPositionValue();
  bool getOverline();
  std::string getBlockClass();
  std::string getName();
  TabAlignment getTabAlignment();
  std::string getHorizontalTabSizePercentage();
  double getHorizontalTabSizeValue();
  double getY();
  double getSpreadLimitValue();
  double getTextRiseValue();
  std::vector<double> getBlockCoordinates();
  bool getTextflow();
  double getParagraphFirstIndentValue();
  std::string getPSExtraFields();
  FitOrientation getFitOrientation();
  double getHorizontalScalingValue();
  HorTabMethod getHorizontalTabMethod();
  std::string getWordSpacingPercentage();
  double getMaximumWordSpacingValue();
  double getMinHorizontalScalingValue();
  FitMethod getFitMethod();
  OptionType getUnderlinePositionType();
  double getItalicAngle();
  std::string getDefaultPDF();
  double getVertFitPositionValue();
  std::string getTextRisePercentage();
  std::string getMacroFile();
  double getParagraphLeftIndentValue();
  StampDirection getStampDirection();
  LastLineDistance getLastLineDistanceValueDescription();

 private:
  std::string path(const std::string& key) const;
  bool boolean(const std::string& key);
  std::int64_t integer(const std::string& key);
  template <typename E>
  E byName(const std::string& key, E whenEmpty);
  ColorSpace colorSpace(const std::string& colorKey);
  OptionType optionType(const std::string& key, OptionType whenAbsent);

  PdiPage* page_;
  int index_;
  std::map<std::string, double> numberCache_;
  std::map<std::string, std::string> textCache_;
  std::map<std::string, std::string> typeCache_;
  std::map<std::string, std::int64_t> lengthCache_;
  std::optional<BlockDim> dimensions_;
  std::optional<BlockProps> properties_;
};
