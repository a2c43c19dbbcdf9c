/*
 * Checks reading and writing for the token kinds against two hand-kept tables: the full key list
 * of a kind in written order, and the fields that appear when a map gives nothing but its type.
 * The default tests read a bare or null-filled map and compare the dumped text. The round-trip
 * test fills every field of a freshly built token, writes it, reads it back and writes it again,
 * comparing both maps and their key order. A last test follows callbacks through the same path and
 * checks their identity.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "token_test_support.h"

namespace {

// Splits on any run of white space, so a row of the key table may be broken over several source
// lines as long as a space stays at the joint.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

// Every key of every token kind in written order, "type" and "children"
// aside, as the script format defines them.
const std::map<TokenType, std::string>& allKeys() {
  using enum TokenType;
  // The order inside a row matters, because the round-trip test compares the lists item by item.
  // Comment is not always last: annotationType and useBlock follow it. CDATA is the one kind
  // without it. A kind missing from this table makes at() throw in the tests that look it up.
  static const std::map<TokenType, std::string> keys{
      {Annotation, "llx lly urx ury name title options comment annotationType"},
      {Arc, "x y radius startAngle endAngle closed comment"},
      {Blocks, "bleed showgrid showlayout showpageboxes fontname fontsize options comment"},
      {Border,
       "fillColor fillAlpha borderThickness borderThicknessTop borderThicknessBottom "
       "borderThicknessLeft borderThicknessRight borderAlpha borderAlphaTop borderAlphaBottom "
       "borderAlphaLeft borderAlphaRight borderColor borderColorTop borderColorBottom "
       "borderColorLeft borderColorRight comment"},
      {Circle, "x y radius clip comment"},
      {Colors, "comment"},
      {Document,
       "filename intermediate tempdirname options author title subject imposition metadata "
       "filenamecomposer comment"},
      {Ellipse, "x y radiusx radiusy clip comment"},
      {Fill, "alpha tint color comment"},
      {Fonts, "comment"},
      {Graphicsstate, "name comment"},
      {Graphicsstates, "comment"},
      {Image, "name filename x y width height rotate alpha scale options comment"},
      {Imageblock, "name llx lly urx ury orientate comment"},
      {Infoblock, "name llx lly urx ury orientate comment"},
      {Layer, "name comment"},
      {Layers, "comment"},
      {Line, "llx lly urx ury comment"},
      {Loadfont, "name filename encoding options comment"},
      {Loadmasterpage, "name filename options comment"},
      {Loadtemplate, "name filename options comment"},
      {Makegraphicsstate, "name options comment"},
      {Makelayer, "name options comment"},
      {Makespotcolor, "name c m y k spot alpha comment"},
      {Masterpages, "comment"},
      {Mergepdf,
       "filename page pages allpages withAnnotations orientation options mergeoptions comment"},
      {Page,
       "width height master masterpage masterpages template templatepage options mediabox "
       "cropbox trimbox bleedbox artbox comment"},
      {Path, "path options clip comment"},
      {Pdf, "filename page x y width height options pdiusebox rotate alpha scale comment"},
      {Pdfblock,
       "row column name llx lly urx ury bleed orientate fitboxrotate defaultpdfpage comment"},
      {Pdflib, "logging basepath searchpath showgrid gridsize verbose comment"},
      {Polygon, "points comment"},
      {Polyline, "points clip comment"},
      {Rectangle, "llx lly urx ury radius clip comment"},
      {Rotate, "angle comment"},
      {Save, "comment"},
      {Scale, "sx sy comment"},
      {Shape, "points comment"},
      {Skew, "sx sy comment"},
      {Stroke, "weight linecap linejoin miterLimit alpha tint color dashArray comment"},
      {Strokefillcontext, "comment"},
      {Stylesheet, "comment"},
      {Svg, "name filename x y width height rotate alpha options comment"},
      {Templateblock, "name filename page options comment"},
      {Templateimage, "name filename fitoptions alpha comment"},
      {Templatepage, "comment"},
      {Templatepdf, "name filename page fitoptions alpha comment"},
      {Templates, "comment"},
      {Templatetext, "templateName name flowtype textoptions options comment useBlock"},
      {Textblock, "name llx lly urx ury orientate comment"},
      {Textflow, "name llx lly urx ury rotate flowtype textoptions options comment"},
      {Textframe,
       "name x y width height rotate fillColor fillAlpha indent indentLeft indentTop "
       "indentRight indentBottom flowtype textoptions options dumpVariables comment"},
      {Translate, "tx ty comment"},
      {Triangle, "x y x2 y2 x3 y3 comment"},
      {CDATA, "text"},
  };
  return keys;
}

// The map written back from a map that holds only "type": the reader's
// defaults and what the writer leaves out.
const std::map<TokenType, std::string>& defaultMaps() {
  using enum TokenType;
  // Shared by the kinds that write none of their own keys from a bare type, whether they have just
  // a comment, like Colors, or also coordinates without a default, like Line.
  static const std::string envelope = "";
  // Each text is placed unchanged between the type and the children, so key order and number form
  // count: 595.0 and 595 are different here. Keys without a default are absent, such as options on
  // a Mergepdf. CDATA has no row because a bare map is an error for it. Similar kinds can differ,
  // as page starts at 0 for Mergepdf but at 1 for Pdf.
  static const std::map<TokenType, std::string> maps{
      {Annotation, R"("name":"annot_0","title":"","annotationType":"Text")"},
      {Arc, R"("closed":false)"},
      {Blocks,
       R"("bleed":0.0,"showgrid":false,"showlayout":false,"showpageboxes":false,"fontname":"","fontsize":10.0)"},
      {Border,
       R"("fillColor":"","borderColor":"","borderColorTop":"","borderColorBottom":"","borderColorLeft":"","borderColorRight":"")"},
      {Circle, R"("clip":false)"},
      {Colors, envelope},
      {Document,
       R"("filename":"","intermediate":"","tempdirname":"","options":"optimize=true linearize=true objectstreams={other}","author":"","title":"","subject":"","imposition":"","metadata":"","filenamecomposer":"")"},
      {Ellipse, R"("clip":false)"},
      {Fill, R"("alpha":1.0,"tint":1.0,"color":"")"},
      {Fonts, envelope},
      {Graphicsstate, R"("name":"")"},
      {Graphicsstates, envelope},
      {Image, R"("name":"","filename":"","scale":1.0)"},
      {Imageblock, R"("name":"","orientate":"north")"},
      {Infoblock, R"("name":"","orientate":"north")"},
      {Layer, R"("name":"")"},
      {Layers, envelope},
      {Line, envelope},
      {Loadfont, R"("name":"","filename":"","encoding":"unicode","options":"embedding=true")"},
      {Loadmasterpage, R"("name":"","filename":"")"},
      {Loadtemplate, R"("name":"","filename":"")"},
      {Makegraphicsstate, R"("name":"")"},
      {Makelayer, R"("name":"")"},
      {Makespotcolor, R"("name":"","c":"","m":"","y":"","k":"","spot":"","alpha":1.0)"},
      {Masterpages, envelope},
      {Mergepdf,
       R"("filename":"","page":0,"pages":"","allpages":false,"withAnnotations":false,"orientation":"unknown","mergeoptions":"adjustpage=true cloneboxes=true")"},
      {Page,
       R"("width":595.0,"height":842.0,"master":"","masterpage":1,"masterpages":"","template":"","templatepage":1,"options":"topdown=true","mediabox":"","cropbox":"","trimbox":"","bleedbox":"","artbox":"")"},
      {Path, R"("path":"","clip":false)"},
      {Pdf, R"("filename":"","page":1,"pdiusebox":"","rotate":0.0,"alpha":1.0,"scale":1.0)"},
      {Pdfblock,
       R"("row":0,"column":0,"name":"","bleed":3.0,"orientate":"north","fitboxrotate":0.0,"defaultpdfpage":1)"},
      {Pdflib,
       R"("logging":false,"basepath":"","searchpath":"","showgrid":false,"gridsize":10.0,"verbose":false)"},
      {Polygon, R"("points":"")"},
      {Polyline, R"("points":"","clip":false)"},
      {Rectangle, R"("clip":false)"},
      {Rotate, envelope},
      {Save, envelope},
      {Scale, R"("sx":1.0,"sy":1.0)"},
      {Shape, envelope},
      {Skew, envelope},
      {Stroke,
       R"("weight":1.0,"linecap":"butt","linejoin":"miter","miterLimit":4.0,"alpha":1.0,"tint":1.0,"color":"","dashArray":"")"},
      {Strokefillcontext, envelope},
      {Stylesheet, envelope},
      {Svg, R"("name":"","filename":"","rotate":0.0,"alpha":1.0)"},
      {Templateblock, R"("name":"","filename":"","page":1)"},
      {Templateimage, R"("name":"","filename":"","alpha":1.0)"},
      {Templatepage, envelope},
      {Templatepdf, R"("name":"","filename":"","page":1,"alpha":1.0)"},
      {Templates, envelope},
      {Templatetext, R"("templateName":"","name":"","flowtype":"xhtml","useBlock":false)"},
      {Textblock, R"("name":"","orientate":"north")"},
      {Textflow, R"("name":"","rotate":0.0,"flowtype":"xhtml")"},
      {Textframe,
       R"("name":"","rotate":0.0,"fillColor":"","fillAlpha":0.0,"indent":0.0,"indentLeft":0.0,"indentTop":0.0,"indentRight":0.0,"indentBottom":0.0,"flowtype":"xhtml")"},
      {Translate, envelope},
      {Triangle, envelope},
  };
  return maps;
}

// Assembles the exact text that dump() must give. For Arc the result is
// {"type":"Arc","closed":false,"children":[]}.
std::string expectedDefaultMap(TokenType type, const std::string& fields) {
  std::string text = R"({"type":")" + std::string(enumName(type)) + "\",";
  // The type part already ends in a comma, so a kind without fields must add nothing here; a
  // second comma would spoil the text for Save or Line.
  if (!fields.empty()) text += fields + ",";
  return text + R"("children":[]})";
}

TEST(TokenJsonTest, MapWithOnlyATypeReadsTheReaderDefaultsForEveryKind) {
  // The one kind taken off is CDATA. A newly added kind without a row in defaultMaps fails here
  // instead of going untested.
  ASSERT_EQ(defaultMaps().size(), enumCount<TokenType>() - 1);
  for (const auto& [type, fields] : defaultMaps()) {
    // The name comes from the enumeration itself, so this also checks that each listed kind can be
    // found again by the name it is written with.
    const ScriptJson map = {{"type", std::string(enumName(type))}};
    const TokenPtr token = readMap(map);
    EXPECT_EQ(token->type(), type);
    EXPECT_EQ(token->toJson().dump(), expectedDefaultMap(type, fields)) << enumName(type);
  }
}

TEST(TokenJsonTest, NullReadsLikeAMissingKey) {
  for (const auto& [type, fields] : defaultMaps()) {
    ScriptJson map = {{"type", std::string(enumName(type))}};
    // The key lists leave out "type", so the loop cannot overwrite the entry that selects the
    // class. Comment is set to null as well and must then stay unwritten.
    for (const std::string& key : words(allKeys().at(type))) map[key] = nullptr;
    // A null children entry must read as an empty list, whereas a map in its place is a type
    // error.
    map["children"] = nullptr;
    // The expected text is the same as for the bare map, so a null may neither be kept as a value
    // nor suppress the default.
    EXPECT_EQ(readMap(map)->toJson().dump(), expectedDefaultMap(type, fields)) << enumName(type);
  }
}

// Gives every field of a token a value that differs from the reader's
// default: texts, flags, numbers, expressions, callbacks and enumeration
// members all travel through the writer and the reader.
template <class X>
void fillEveryField(X& token, const ScriptCallback& callback) {
  // Numbers the fields from 1 and feeds into the values below, so two numeric fields of one token
  // do not hold the same number and a mix-up between them would show.
  int counter = 0;
  for (const TokenField<X>& field : X::fields()) {
    ++counter;
    // A field's member is a variant over member pointers of different types. Visiting it runs the
    // lambda with the actual pointer type, and the constexpr branches then choose a value that
    // fits the member.
    std::visit(
        [&](auto member) {
          auto& held = token.*member;
          using M = std::remove_cvref_t<decltype(held)>;
          // One number, one expression text and one callback. With counter % 3 as the index, the
          // first field gets "page_width / 1", the second the callback and the third the number
          // 15.25.
          const ScriptValue scriptValues[] = {
              ScriptValue(12.25 + counter), ScriptValue("page_width / " + std::to_string(counter)),
              ScriptValue(callback)};
          if constexpr (std::is_same_v<M, std::string> ||
                        std::is_same_v<M, std::optional<std::string>>) {
            // The key is part of the text, so a value that ends up under another key is noticed.
            held = std::string(field.key) + " value";
          } else if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, std::optional<bool>>) {
            // Flips the default: a flag that defaults to true becomes false, and one that defaults
            // to false or has no default becomes true. A reader that ignored the key would
            // therefore be caught.
            held = !(field.readerDefault && field.readerDefault->is_boolean() &&
                     field.readerDefault->template get<bool>());
          } else if constexpr (std::is_same_v<M, double>) {
            // The half keeps the value away from the defaults for reals, which are whole numbers
            // in defaultMaps; the third field gets 3.5.
            held = 0.5 + counter;
          } else if constexpr (std::is_same_v<M, int>) {
            // Starts at 41, well clear of the integer defaults 0 and 1.
            held = 40 + counter;
          } else if constexpr (std::is_same_v<M, ScriptValue> ||
                               std::is_same_v<M, std::optional<ScriptValue>>) {
            // Which of the three forms a field gets depends on its position, so inserting a row
            // into a table shifts the forms of the script fields behind it.
            held = scriptValues[counter % 3];
          } else if constexpr (std::is_same_v<M, std::optional<std::vector<ScriptValue>>>) {
            // A list takes all three forms at once, so numbers, expressions and callbacks are also
            // tried as list elements.
            held = std::vector<ScriptValue>(std::begin(scriptValues), std::end(scriptValues));
          } else {
            // This branch takes the remaining types to be enumerations and reads the default
            // without testing for it, so an enumeration field needs a default in its table.
            const auto fallback = enumByName<M>(field.readerDefault->template get<std::string>());
            // Takes the member after the default and wraps from the last to the first, so the
            // result differs from the default whenever there are at least two members. For
            // orientate, north at index 0 gives (0 + 1) % 5 = 1, which is east. The cast needs
            // member values that run from 0 without gaps.
            held = static_cast<M>((enumIndex(fallback) + 1) % enumCount<M>());
          }
        },
        field.member);
  }
}

TEST(TokenJsonTest, RoundTripKeepsValuesCommentsKeyOrderAndChildrenForEveryKind) {
  const ScriptCallback callback = [](ScriptController&, const ScriptJson&) {
    return ScriptJson(3.0);
  };
  // Runs over the enumeration and not over a table, so CDATA is included here, unlike in the
  // default tests.
  for (TokenType type : enumValues<TokenType>()) {
    SCOPED_TRACE(enumName(type));
    // The class has to be known at compile time to reach X::fields(), and make_shared without
    // arguments needs a default constructor on each token class.
    const TokenPtr built = visitTokenClass(type, [&]<class X>(std::type_identity<X>) -> TokenPtr {
      auto token = std::make_shared<X>();
      // Overwrites whatever the constructor set, and gives the optional fields a value too. That
      // is why the full key list can be expected below.
      fillEveryField(*token, callback);
      auto stroke = std::make_shared<Stroke>("#ff0000", 0.5);
      stroke->comment = "inner";
      // The children are assigned directly and TokenValidation is not called, so each kind gets
      // the same two whether it allows them or not. Together they cover a child without a comment
      // key and one with a comment set.
      token->children = {std::make_shared<Cdata>("first"), stroke};
      return token;
    });

    const ScriptJson written = built->toJson();
    std::vector<std::string> expectedKeys = words(allKeys().at(type));
    // The key table holds just the fields, so the two keys that surround them in a written map are
    // added here.
    expectedKeys.insert(expectedKeys.begin(), "type");
    expectedKeys.push_back("children");
    EXPECT_EQ(keysOf(written), expectedKeys);
    EXPECT_EQ(written["children"].size(), 2u);

    // The map is handed over as it is and not through text, which is how the callbacks inside it
    // can reach the reader.
    const TokenPtr read = readMap(written);
    EXPECT_EQ(read->type(), type);
    // Asserted and not just expected, since the next two lines index into the list.
    ASSERT_EQ(read->children.size(), 2u);
    EXPECT_EQ(read->children[0]->type(), TokenType::CDATA);
    EXPECT_EQ(read->children[1]->type(), TokenType::Stroke);
    const ScriptJson rewritten = read->toJson();
    EXPECT_EQ(rewritten, written);
    // Checks the order on its own, so that a change in it is reported separately from a change in
    // a value.
    EXPECT_EQ(keysOf(rewritten), keysOf(written));
  }
}

TEST(TokenJsonTest, CallbackHeldInAFieldIsTheSameCallbackAfterReading) {
  auto page = std::make_shared<Page>();
  // Here a plain field holds the callback; options on the Mergepdf below is an optional one, so
  // both ways of storing a script value are covered.
  page->width = ScriptCallback([](ScriptController&, const ScriptJson&) { return 100.0; });
  auto options =
      ScriptCallback([](ScriptController&, const ScriptJson&) { return "topdown=false"; });
  auto merge = std::make_shared<Mergepdf>("in.pdf", PageOrientation::portrait, 2);
  merge->options = options;
  // Places both tokens two levels down, so the callbacks also pass through the reading of child
  // maps.
  Pdflib root({std::make_shared<Document>(TokenList{page, merge}, "out.pdf")});

  const TokenPtr read = readMap(root.toJson());
  const auto& readPage = dynamic_cast<const Page&>(*read->children[0]->children[0]);
  const auto& readMerge = dynamic_cast<const Mergepdf&>(*read->children[0]->children[1]);
  ASSERT_TRUE(readPage.width.isCallback());
  // Compares the pointers to the callable, so a separate copy that behaves alike would fail.
  EXPECT_EQ(readPage.width.callback()->get(), page->width.callback()->get());
  // Both conditions must hold before the comparison below may dereference options; without the
  // assertion a lost value would be read from an empty optional.
  ASSERT_TRUE(readMerge.options && readMerge.options->isCallback());
  EXPECT_EQ(*readMerge.options, *merge->options);
}

}  // namespace
