/*
 * Turns option text into Colour values and Colour values into content-stream operators.
 * parseColourOption() reads and range-checks the components and resolves spot colours against the
 * engine's spot table. emitColour() writes to the open page, so it needs page scope. For a spot
 * colour it goes through spotColourSpace(), which builds the colour space once per output document
 * and then answers from the document's cache.
 */
#include "colour_output.h"

#include "number_text.h"
#include "option_list.h"

namespace pdfengine {
namespace {

void checkRange(double v) {
  // Written as a negated test so that NaN is refused too: both comparisons are false for it.
  if (!(v >= 0 && v <= 1))
    throw EngineError(kErrArgument, "Color value " + realText(v) + " is outside 0 to 1");
}

QPDFObjectHandle numbers(std::initializer_list<double> values) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  // Up to six decimals with trailing zeros trimmed, so 0.5 does not become 0.500000.
  for (double v : values) array.appendItem(QPDFObjectHandle::newReal(v, 6, true));
  return array;
}

}  // namespace

QPDFObjectHandle spotColourSpace(Engine& e, int spot) {
  OutputDocument& document = e.document();
  // The handle is enough as a key because handles are never reused: an entry cannot come to stand
  // for another spot colour.
  const std::string key = "spot:" + intText(spot);
  if (QPDFObjectHandle* cached = document.cached(key)) return *cached;
  const SpotColourDefinition& def = e.spotColours.get(spot);
  const auto& v = def.alternate.values;
  QPDFObjectHandle function = QPDFObjectHandle::newDictionary();
  // A type 2 function with exponent 1 runs in a straight line from C0 at tint 0 to C1 at tint 1.
  // For an alternate of rgb 1 0 0, tint 0.5 gives 1 0.5 0.5.
  function.replaceKey("/FunctionType", QPDFObjectHandle::newInteger(2));
  function.replaceKey("/Domain", numbers({0, 1}));
  function.replaceKey("/N", QPDFObjectHandle::newInteger(1));
  const char* alternate = "/DeviceGray";
  switch (def.alternate.space) {
    case ColourSpace::Rgb:
      alternate = "/DeviceRGB";
      // Tint 0 must be bare paper. That is all ones in RGB and gray, but all zeros in CMYK, where
      // the values are amounts of ink.
      function.replaceKey("/C0", numbers({1, 1, 1}));
      function.replaceKey("/C1", numbers({v[0], v[1], v[2]}));
      break;
    case ColourSpace::Cmyk:
      alternate = "/DeviceCMYK";
      function.replaceKey("/C0", numbers({0, 0, 0, 0}));
      function.replaceKey("/C1", numbers({v[0], v[1], v[2], v[3]}));
      break;
    default:
      function.replaceKey("/C0", numbers({1}));
      function.replaceKey("/C1", numbers({v[0]}));
      break;
  }
  QPDFObjectHandle space = QPDFObjectHandle::newArray();
  space.appendItem(QPDFObjectHandle::newName("/Separation"));
  space.appendItem(QPDFObjectHandle::newName("/" + def.name));
  space.appendItem(QPDFObjectHandle::newName(alternate));
  space.appendItem(document.pdf().makeIndirectObject(function));
  QPDFObjectHandle object = document.pdf().makeIndirectObject(space);
  // Cached as an indirect object, so each page that uses the spot colour refers to the same one.
  document.cache(key, object);
  return object;
}

void emitColour(Engine& e, const Colour& colour, bool stroke) {
  ContentStream& content = e.page().content();
  const auto& v = colour.values;
  switch (colour.space) {
    case ColourSpace::Gray:
      content.op({v[0]}, stroke ? "G" : "g");
      break;
    case ColourSpace::Rgb:
      content.op({v[0], v[1], v[2]}, stroke ? "RG" : "rg");
      break;
    case ColourSpace::Cmyk:
      content.op({v[0], v[1], v[2], v[3]}, stroke ? "K" : "k");
      break;
    case ColourSpace::Spot: {
      // The colour space has to be in the page's resources first, since the operator can only
      // refer to it by the name given there.
      const std::string name =
          e.page().resources().add(ResourceKind::ColorSpace, spotColourSpace(e, colour.spot));
      // The space goes before the tint: selecting a colour space resets the current colour, so the
      // other order would lose the tint.
      content.nameOp(name, stroke ? "CS" : "cs");
      content.op({colour.tint}, stroke ? "SCN" : "scn");
      break;
    }
  }
}

Colour parseColourOption(Engine& e, const std::string& key, const OptionValue& value) {
  std::vector<OptionValue> items = value.items();
  if (items.empty()) throw EngineError(kErrOptionValue, "Option '" + key + "' has no color");
  const std::string space = lowerCase(items[0].text());
  Colour colour;
  // Index 0 is the colour space word, so components count from 1: in {rgb 1 0.5 0}, component(2)
  // is 0.5.
  auto component = [&](size_t i) {
    if (i >= items.size())
      throw EngineError(kErrOptionValue, "Option '" + key + "' lacks a color value");
    const double v = parseNumberValue(key, items[i].text());
    checkRange(v);
    return v;
  };
  if (space == "gray") {
    colour.space = ColourSpace::Gray;
    colour.values[0] = component(1);
  } else if (space == "rgb") {
    colour.space = ColourSpace::Rgb;
    for (size_t i = 0; i < 3; ++i) colour.values[i] = component(i + 1);
  } else if (space == "cmyk") {
    colour.space = ColourSpace::Cmyk;
    for (size_t i = 0; i < 4; ++i) colour.values[i] = component(i + 1);
  } else if (space == "spotname" || space == "spot") {
    if (items.size() < 2)
      throw EngineError(kErrOptionValue, "Option '" + key + "' lacks the spot color");
    colour.space = ColourSpace::Spot;
    if (space == "spot") {
      colour.spot = static_cast<int>(parseNumberValue(key, items[1].text()));
      e.spotColours.get(colour.spot);
    } else {
      const std::string name = items[1].text();
      // -1 means not found. The loop runs to the end, so if several handles share a name, the last
      // one visited is used.
      colour.spot = -1;
      for (const auto& [handle, def] : e.spotColours.all())
        if (def->name == name) colour.spot = handle;
      if (colour.spot < 0)
        throw EngineError(kErrOptionValue, "Spot color '" + name + "' is not known");
    }
    // The tint may be left out and is then full: {spotname {Gold}} gives 1, {spotname {Gold} 0.4}
    // gives 0.4.
    colour.tint = items.size() > 2 ? component(2) : 1.0;
  } else {
    throw EngineError(kErrOptionValue,
                      "Option '" + key + "' has the unknown color space '" + items[0].text() + "'");
  }
  return colour;
}

}  // namespace pdfengine
