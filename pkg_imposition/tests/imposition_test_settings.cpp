/*
 * Supplies the shared starting point and the failure probe for the imposition tests: a builder
 * with every checked field set, and a wrapper that turns a thrown exception into comparable text.
 */
#include "imposition_test_settings.h"

#include <stdexcept>

#include "pkg_core/not_implemented_exception.h"

namespace imposition_test {

ImpositionGeneratorBuilder workedExample() {
  // Returned by value, so a test can alter its builder freely. Across, 2 x 148 + 4 = 300 leaves
  // margins of 10 on the 320 sheet; upwards, 2 x 210 + 4 = 424 leaves 13 on 450.
  ImpositionGeneratorBuilder b = ImpositionGenerator::builder();
  b.horizontalAnchor = Anchor::center;
  b.verticalAnchor = Anchor::center;
  b.sluglinesLocation = std::vector<Anchor>{};
  b.fitboxFacing = Facing::head_to_foot;
  b.flowDirection = FlowDirection::horizontal;
  b.flowStart = FlowStart::top_left;
  b.impositionType = ImpositionType::double_sided;
  b.fitboxOrientation = Orientate::north;
  b.outputDevice = OutputDevice::nexpress;
  b.pagePosition = Position::portrait;
  b.sheetPosition = Position::portrait;
  // Empty text and empty lists count as set; only an unset field fails the build.
  b.fileSpec = "";
  b.name = "";
  b.cropmarksAdd = true;
  b.properPageboxes = true;
  b.sluglinesAdd = false;
  b.bleed = 3;
  b.cropmarksLength = 5;
  b.cropmarksWidth = 0.2;
  b.fitboxRotation = 0;
  b.pageHeight = 210;
  b.pageWidth = 148;
  b.sheetHeight = 450;
  b.sheetWidth = 320;
  b.horizontalInterspace = std::vector<double>{4};
  b.horizontalLines = std::vector<double>{};
  b.verticalInterspace = std::vector<double>{4};
  b.verticalLines = std::vector<double>{};
  b.columns = 2;
  b.rows = 2;
  b.offsetX = 0;
  b.offsetY = 0;
  return b;
}

std::string failureOf(const std::function<void()>& call) {
  // Handlers are tried from top to bottom, so std::exception must stay last or it would swallow
  // invalid_argument. Anything not derived from it passes through to the test.
  try {
    call();
  } catch (const NotImplementedException& error) {
    return std::string("not implemented: ") + error.what();
  } catch (const std::invalid_argument& error) {
    return std::string("invalid argument: ") + error.what();
  } catch (const std::exception& error) {
    return std::string("exception: ") + error.what();
  }
  return "<no failure>";
}

}  // namespace imposition_test
