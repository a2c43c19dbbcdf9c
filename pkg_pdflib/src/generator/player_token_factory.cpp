/*
 * Builds the playable form of a script token, either from a JSON map or by copying an existing
 * token tree. visitTokenClass picks the data class at run time from the token's type, and
 * PlayerClassOf turns that class into its player class at compile time. Both routes end in
 * finished, which binds the controller, so a player is never handed out without one. fromToken
 * works recursively and replaces every child by its own copy, so the source tree is left as it
 * was.
 */
#include <stdexcept>
#include <type_traits>

#include "pkg_core/double_extension.h"
#include "pkg_pdflib/generator/block_players.h"
#include "pkg_pdflib/generator/blocks_overlay_player.h"
#include "pkg_pdflib/generator/border_player.h"
#include "pkg_pdflib/generator/container_players.h"
#include "pkg_pdflib/generator/drawing_state_players.h"
#include "pkg_pdflib/generator/merge_pdf_player.h"
#include "pkg_pdflib/generator/placed_content_players.h"
#include "pkg_pdflib/generator/resource_players.h"
#include "pkg_pdflib/generator/shape_players.h"
#include "pkg_pdflib/generator/structure_players.h"
#include "pkg_pdflib/generator/template_players.h"
#include "pkg_pdflib/generator/text_flow_players.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/data_token_factory.h"

namespace {

// The player class of every token kind, by its data-form class.
template <class Data>
struct PlayerClassOf;
// The general template is declared but not defined, so a token class that reaches the visitors
// below without an entry here fails to compile instead of getting a wrong player. A new token kind
// therefore needs its own specialisation. The player named must derive from its data class,
// because fromToken assigns the data through a reference to that base.
template <>
struct PlayerClassOf<Annotation> {
  using type = AnnotationPlayer;
};
template <>
struct PlayerClassOf<Arc> {
  using type = ArcPlayer;
};
template <>
struct PlayerClassOf<Blocks> {
  using type = BlocksPlayer;
};
template <>
struct PlayerClassOf<Border> {
  using type = BorderPlayer;
};
template <>
struct PlayerClassOf<Circle> {
  using type = CirclePlayer;
};
template <>
struct PlayerClassOf<Colors> {
  using type = ColorsPlayer;
};
template <>
struct PlayerClassOf<Document> {
  using type = DocumentPlayer;
};
template <>
struct PlayerClassOf<Ellipse> {
  using type = EllipsePlayer;
};
template <>
struct PlayerClassOf<Fill> {
  using type = FillPlayer;
};
template <>
struct PlayerClassOf<Fonts> {
  using type = FontsPlayer;
};
template <>
struct PlayerClassOf<Graphicsstate> {
  using type = GraphicsstatePlayer;
};
template <>
struct PlayerClassOf<Graphicsstates> {
  using type = GraphicsstatesPlayer;
};
template <>
struct PlayerClassOf<Image> {
  using type = ImagePlayer;
};
template <>
struct PlayerClassOf<Imageblock> {
  using type = ImageblockPlayer;
};
template <>
struct PlayerClassOf<Infoblock> {
  using type = InfoblockPlayer;
};
template <>
struct PlayerClassOf<Layer> {
  using type = LayerPlayer;
};
template <>
struct PlayerClassOf<Layers> {
  using type = LayersPlayer;
};
template <>
struct PlayerClassOf<Line> {
  using type = LinePlayer;
};
template <>
struct PlayerClassOf<Loadfont> {
  using type = LoadfontPlayer;
};
template <>
struct PlayerClassOf<Loadmasterpage> {
  using type = LoadmasterpagePlayer;
};
template <>
struct PlayerClassOf<Loadtemplate> {
  using type = LoadtemplatePlayer;
};
template <>
struct PlayerClassOf<Makegraphicsstate> {
  using type = MakegraphicsstatePlayer;
};
template <>
struct PlayerClassOf<Makelayer> {
  using type = MakelayerPlayer;
};
template <>
struct PlayerClassOf<Makespotcolor> {
  using type = MakespotcolorPlayer;
};
template <>
struct PlayerClassOf<Masterpages> {
  using type = MasterpagesPlayer;
};
template <>
struct PlayerClassOf<Mergepdf> {
  using type = MergepdfPlayer;
};
template <>
struct PlayerClassOf<Page> {
  using type = PagePlayer;
};
template <>
struct PlayerClassOf<Path> {
  using type = PathPlayer;
};
template <>
struct PlayerClassOf<Pdf> {
  using type = PdfPlayer;
};
template <>
struct PlayerClassOf<Pdfblock> {
  using type = PdfblockPlayer;
};
// This pair matters beyond the lookup: ScriptController::doPlay accepts only a PdflibPlayer as
// root, and finished recognises the type by its Pdflib base to round the grid spacing.
template <>
struct PlayerClassOf<Pdflib> {
  using type = PdflibPlayer;
};
template <>
struct PlayerClassOf<Polygon> {
  using type = PolygonPlayer;
};
template <>
struct PlayerClassOf<Polyline> {
  using type = PolylinePlayer;
};
template <>
struct PlayerClassOf<Rectangle> {
  using type = RectanglePlayer;
};
template <>
struct PlayerClassOf<Rotate> {
  using type = RotatePlayer;
};
template <>
struct PlayerClassOf<Save> {
  using type = SavePlayer;
};
template <>
struct PlayerClassOf<Scale> {
  using type = ScalePlayer;
};
template <>
struct PlayerClassOf<Shape> {
  using type = ShapePlayer;
};
template <>
struct PlayerClassOf<Skew> {
  using type = SkewPlayer;
};
template <>
struct PlayerClassOf<Stroke> {
  using type = StrokePlayer;
};
template <>
struct PlayerClassOf<Strokefillcontext> {
  using type = StrokefillcontextPlayer;
};
template <>
struct PlayerClassOf<Stylesheet> {
  using type = StylesheetPlayer;
};
template <>
struct PlayerClassOf<Svg> {
  using type = SvgPlayer;
};
template <>
struct PlayerClassOf<Templateblock> {
  using type = TemplateblockPlayer;
};
template <>
struct PlayerClassOf<Templateimage> {
  using type = TemplateimagePlayer;
};
template <>
struct PlayerClassOf<Templatepage> {
  using type = TemplatepagePlayer;
};
template <>
struct PlayerClassOf<Templatepdf> {
  using type = TemplatepdfPlayer;
};
template <>
struct PlayerClassOf<Templates> {
  using type = TemplatesPlayer;
};
template <>
struct PlayerClassOf<Templatetext> {
  using type = TemplatetextPlayer;
};
template <>
struct PlayerClassOf<Textblock> {
  using type = TextblockPlayer;
};
template <>
struct PlayerClassOf<Textflow> {
  using type = TextflowPlayer;
};
template <>
struct PlayerClassOf<Textframe> {
  using type = TextframePlayer;
};
template <>
struct PlayerClassOf<Translate> {
  using type = TranslatePlayer;
};
template <>
struct PlayerClassOf<Triangle> {
  using type = TrianglePlayer;
};
template <>
struct PlayerClassOf<Cdata> {
  using type = CdataPlayer;
};

}  // namespace

namespace {

// What a player form holds beyond the values read, and its controller.
template <class Player>
std::shared_ptr<Player> finished(std::shared_ptr<Player> token, ScriptController& controller) {
  // The test is made at compile time, so players of other kinds need no gridsize member. A spacing
  // of 0.1234567 becomes 0.123457.
  if constexpr (std::is_base_of_v<Pdflib, Player>) {
    // The player form holds the grid spacing rounded to 6 decimal places.
    token->gridsize = DoubleExtension::toPrecision(token->gridsize);
  }
  token->bindController(controller);
  return token;
}

}  // namespace

TokenPtr PlayerTokenFactory::fromJson(const ScriptJson& map) {
  // The std::type_identity argument holds no data; it only carries the class X into the lambda,
  // where the player type has to be known at compile time. The player is read straight from the
  // map, with no data token in between.
  return visitTokenClass(tokenTypeOfMap(map), [&]<class X>(std::type_identity<X>) -> TokenPtr {
    return finished(readToken<typename PlayerClassOf<X>::type>(map), controller_);
  });
}

TokenPtr PlayerTokenFactory::fromToken(const IToken& source) {
  return visitTokenClass(source.type(), [&]<class X>(std::type_identity<X>) -> TokenPtr {
    // The cast throws std::bad_cast if the object is not of the class that its type() announces,
    // so no fields are copied from a wrong kind.
    const auto& data = dynamic_cast<const X&>(source);
    // Stays alive until the lambda returns, and so covers the copying of all the children below
    // this token.
    TokenWalkGuard guard(data);
    auto token = std::make_shared<typename PlayerClassOf<X>::type>();
    // Copies the data part only; what the player class adds keeps its freshly constructed state.
    // The copy also takes over the source's parent and child pointers, which the next lines must
    // replace.
    static_cast<X&>(*token) = data;
    // Without this the copy would still point up into the source tree.
    token->parent = nullptr;
    for (TokenPtr& child : token->children) {
      // Checked before the child is dereferenced. The exception abandons the whole copy, and the
      // shared pointers release what was built so far.
      if (!child) throw std::invalid_argument("A token's children hold an empty token reference");
      // Replacing in place keeps the number and order of the children. The source child stays
      // alive during the call, since the source's own list still holds it.
      child = fromToken(*child);
    }
    // Reached after the loop, so children are bound to the controller before their parent.
    return finished(std::move(token), controller_);
  });
}
