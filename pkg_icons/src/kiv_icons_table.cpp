/*
 * Turns a KivIcons value into what is needed to draw it: a font with a code point and, for many
 * icons, a Lucide drawing to use in its place. Constant rows and generated lists are joined once,
 * on the first call that needs them, into arrays indexed by the enumeration value plus a map from
 * name to icon. That join also checks the data, so a misplaced row or an unknown glyph or drawing
 * name surfaces as a std::logic_error at first use and not at compile time. Names and imposition
 * drawings are read straight from the constant arrays and don't trigger the join.
 */
#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

#include "pkg_icons/kiv_icons.h"

namespace {

// Describes a glyph in one of two ways: by code point, with materialName empty, or by Material
// name, with codePoint left at 0 until table() looks the name up. An empty materialName is what
// marks the first kind, so a spec must never carry neither a name nor a real code point.
struct GlyphSpec {
  KivIconFont font;
  // Holds 0 for specs built by material(); read it only when materialName is empty. The resolved
  // value is in the KivIconGlyph that table() builds.
  char32_t codePoint;
  std::string_view materialName;
};

// Lets a row say material("abc", kOutlined) where a bare true would tell the reader nothing.
constexpr bool kOutlined = true;

// Picks the filled style unless told otherwise and leaves the code point at 0. A mistyped name
// still compiles, because the lookup happens later in table(), which then throws.
constexpr GlyphSpec material(std::string_view name, bool outlined = false) {
  // The style changes only the font value. The code point is searched by name alone, so the filled
  // and the outlined form of one name get the same number.
  return {outlined ? KivIconFont::materialOutlined : KivIconFont::materialFilled, 0, name};
}
// For glyphs given by number in any font family. The empty material name makes table() take the
// code point as it stands, so nothing checks that the font really has a glyph there.
constexpr GlyphSpec font(KivIconFont family, char32_t codePoint) {
  return {family, codePoint, {}};
}
// Shorthand for font() with the imposition font fixed. The same code point is also the key under
// which kivImpositionGlyphSvg() finds a drawing, so changing a number here changes both the glyph
// and the drawing that belongs to it.
constexpr GlyphSpec imposition(char32_t codePoint) {
  return {KivIconFont::kivImpositionIcons, codePoint, {}};
}
// Returns its argument unchanged; it only labels the third value of a row as a Lucide name, so
// that it isn't mistaken for a Material name. Whether the drawing exists is checked by lucideSvg()
// when the table is built.
constexpr std::string_view svg(std::string_view lucideName) {
  return lucideName;
}

// Source data for one icon, still with unresolved names. The icon is stored although the position
// already implies it, so that table() can compare the two and notice a row in the wrong place.
struct Row {
  KivIcons icon;
  GlyphSpec glyph;
  // Left out for icons that have no Lucide drawing, such as KivIcons::abc. The empty default
  // becomes a null pointer in the finished table and not an error.
  std::string_view lucideName = {};
};

// One row per member, in the enumeration's order: its glyph and the Lucide
// drawing shown instead of the glyph where there is one.
constexpr Row kRows[] = {
    {KivIcons::abc, material("abc", kOutlined)},
    {KivIcons::add, font(KivIconFont::antDesign, 58919), svg("square-plus")},
    {KivIcons::anchorCenterBottom, imposition(61697)},
    {KivIcons::anchorCenterCenter, imposition(61698)},
    {KivIcons::anchorCenterTop, imposition(61699)},
    {KivIcons::anchorHCenter, imposition(61700)},
    {KivIcons::anchorHLeft, imposition(61701)},
    {KivIcons::anchorHRight, imposition(61702)},
    {KivIcons::anchorLeftBottom, imposition(61703)},
    {KivIcons::anchorLeftCenter, imposition(61704)},
    {KivIcons::anchorLeftTop, imposition(61705)},
    {KivIcons::anchorRightBottom, imposition(61706)},
    {KivIcons::anchorRightCenter, imposition(61707)},
    {KivIcons::anchorRightTop, imposition(61708)},
    {KivIcons::anchorVBottom, imposition(61709)},
    {KivIcons::anchorVCenter, imposition(61710)},
    {KivIcons::anchorVTop, imposition(61711)},
    {KivIcons::application, font(KivIconFont::ionicons, 61036), svg("settings")},
    {KivIcons::applications, material("apps"), svg("grip")},
    {KivIcons::arrangeAllDown, material("vertical_align_bottom"), svg("arrow-down-to-line")},
    {KivIcons::arrangeAllUp, material("vertical_align_top"), svg("arrow-up-to-line")},
    {KivIcons::arrangeBottom, material("flip_to_back"), svg("send-to-back")},
    {KivIcons::arrangeDownward, font(KivIconFont::ionicons, 59950), svg("square-arrow-down")},
    {KivIcons::arrangeTop, material("flip_to_front"), svg("bring-to-front")},
    {KivIcons::arrangeUpward, font(KivIconFont::ionicons, 59974), svg("square-arrow-up")},
    {KivIcons::arrowLeft, font(KivIconFont::fontAwesome, 61536), svg("arrow-left")},
    {KivIcons::arrowRight, font(KivIconFont::fontAwesome, 61537), svg("arrow-right")},
    {KivIcons::aspectRatio, font(KivIconFont::materialCommunityIcons, 985636), svg("ratio")},
    {KivIcons::bleed, imposition(61712)},
    {KivIcons::blocked, material("block"), svg("shield-ban")},
    {KivIcons::book, font(KivIconFont::foundation, 61726), svg("book")},
    {KivIcons::bookmark, font(KivIconFont::fontAwesome5Solid, 61486), svg("bookmark")},
    {KivIcons::bugReport, font(KivIconFont::ionicons, 60091), svg("bug")},
    {KivIcons::campaign, font(KivIconFont::feather, 61872), svg("package")},
    {KivIcons::chart, material("area_chart"), svg("chart-area")},
    {KivIcons::chat, font(KivIconFont::feather, 61854), svg("message-square")},
    {KivIcons::chatMessage, material("forum"), svg("messages-square")},
    {KivIcons::check, font(KivIconFont::fontAwesome, 61452), svg("check")},
    {KivIcons::checkboxChecked, font(KivIconFont::fontAwesome, 61452), svg("square-check")},
    {KivIcons::checkboxUnchecked, font(KivIconFont::ionicons, 61075), svg("square")},
    {KivIcons::chevronsLeft, font(KivIconFont::feather, 61747), svg("chevrons-left")},
    {KivIcons::chevronsRight, font(KivIconFont::feather, 61748), svg("chevrons-right")},
    {KivIcons::chevronsUp, font(KivIconFont::feather, 61749), svg("chevrons-up")},
    {KivIcons::chevronsDown, font(KivIconFont::feather, 61746), svg("chevrons-down")},
    {KivIcons::children, material("more_horiz"), svg("ellipsis")},
    {KivIcons::circle, material("circle")},
    {KivIcons::clear, font(KivIconFont::feather, 61973), svg("x")},
    {KivIcons::close, font(KivIconFont::fontAwesome, 61453), svg("x")},
    {KivIcons::clock, font(KivIconFont::feather, 61753), svg("clock")},
    {KivIcons::cloudUpload, font(KivIconFont::fontAwesome, 61678), svg("cloud-upload")},
    {KivIcons::collapseAll, font(KivIconFont::materialCommunityIcons, 985766),
     svg("chevrons-down-up")},
    {KivIcons::compose, font(KivIconFont::materialCommunityIcons, 984113), svg("puzzle")},
    {KivIcons::confirm, font(KivIconFont::materialCommunityIcons, 984421), svg("shield-check")},
    {KivIcons::contract, material("keyboard_tab"), svg("arrow-right-from-line")},
    {KivIcons::copy, font(KivIconFont::feather, 61767), svg("clipboard-copy")},
    {KivIcons::create, font(KivIconFont::materialCommunityIcons, 984043), svg("pencil")},
    {KivIcons::cropmarksOff, imposition(61713)},
    {KivIcons::cropmarksOn, imposition(61714)},
    {KivIcons::customer, material("paid"), svg("badge-dollar-sign")},
    {KivIcons::darkMode, font(KivIconFont::feather, 61863), svg("moon")},
    {KivIcons::dashboard, font(KivIconFont::materialIcons, 59505), svg("layout-dashboard")},
    {KivIcons::dataArray, font(KivIconFont::materialIcons, 60113), svg("brackets")},
    {KivIcons::dataObject, font(KivIconFont::materialIcons, 60115), svg("braces")},
    {KivIcons::decrement, font(KivIconFont::feather, 61859), svg("circle-minus")},
    {KivIcons::devices, font(KivIconFont::materialCommunityIcons, 987056),
     svg("tablet-smartphone")},
    {KivIcons::diskFull, material("storage"), svg("database-zap")},
    {KivIcons::distribution, imposition(61720)},
    {KivIcons::distributionBlack, imposition(61717)},
    {KivIcons::distributionBlackColumns, imposition(61715)},
    {KivIcons::distributionBlackRows, imposition(61716)},
    {KivIcons::distributionColumns, imposition(61718)},
    {KivIcons::distributionRows, imposition(61719)},
    {KivIcons::vok, material("account_balance"), svg("landmark")},
    {KivIcons::down, font(KivIconFont::feather, 61742), svg("chevron-down")},
    {KivIcons::dropDown, material("arrow_drop_down", kOutlined)},
    {KivIcons::duplicate, material("library_add"), svg("copy-plus")},
    {KivIcons::edit, font(KivIconFont::feather, 61791), svg("pencil")},
    {KivIcons::error, font(KivIconFont::materialIcons, 57344), svg("server-crash")},
    {KivIcons::expand, font(KivIconFont::materialIcons, 59727), svg("arrow-left-from-line")},
    {KivIcons::expandAll, font(KivIconFont::materialCommunityIcons, 985780),
     svg("chevrons-up-down")},
    {KivIcons::export_, font(KivIconFont::materialCommunityIcons, 983559), svg("folder-output")},
    {KivIcons::eyeOff, font(KivIconFont::feather, 61796), svg("eye-off")},
    {KivIcons::eyeOn, font(KivIconFont::feather, 61795), svg("eye")},
    {KivIcons::facingHeadToFoot, imposition(61721)},
    {KivIcons::facingHeadToHead, imposition(61722)},
    {KivIcons::facingSideBySide, imposition(61723)},
    {KivIcons::facingWideHeadToFoot, imposition(61724)},
    {KivIcons::facingWideHeadToHead, imposition(61725)},
    {KivIcons::facingWideSideBySide, imposition(61726)},
    {KivIcons::fastForward, font(KivIconFont::feather, 61798), svg("fast-forward")},
    {KivIcons::fastRewind, font(KivIconFont::feather, 61898), svg("rewind")},
    {KivIcons::fieldSelect, material("drag_handle"), svg("grip-horizontal")},
    {KivIcons::file, font(KivIconFont::feather, 61801), svg("file")},
    {KivIcons::fileContent, font(KivIconFont::materialCommunityIcons, 986236), svg("file-search")},
    {KivIcons::fileDownload, font(KivIconFont::feather, 61787), svg("download")},
    {KivIcons::filePdf, font(KivIconFont::materialCommunityIcons, 983590)},
    {KivIcons::fileSystem, font(KivIconFont::feather, 61780), svg("database")},
    {KivIcons::fileUpload, font(KivIconFont::feather, 61954), svg("upload")},
    {KivIcons::firstPage, font(KivIconFont::materialIcons, 58844), svg("chevron-first")},
    {KivIcons::flowdirectionHorizontal, imposition(61727)},
    {KivIcons::flowdirectionVertical, imposition(61728)},
    {KivIcons::flowstartBottomLeft, imposition(61729)},
    {KivIcons::flowstartBottomRight, imposition(61730)},
    {KivIcons::flowstartGridBottomLeft, imposition(61731)},
    {KivIcons::flowstartGridBottomRight, imposition(61732)},
    {KivIcons::flowstartGridTopLeft, imposition(61733)},
    {KivIcons::flowstartGridTopRight, imposition(61734)},
    {KivIcons::flowstartTopLeft, imposition(61735)},
    {KivIcons::flowstartTopRight, imposition(61736)},
    {KivIcons::focus, material("center_focus_strong"), svg("focus")},
    {KivIcons::folder, font(KivIconFont::feather, 61808), svg("folder")},
    {KivIcons::folderCheck, font(KivIconFont::materialCommunityIcons, 989566), svg("folder-check")},
    {KivIcons::folderDownload, font(KivIconFont::materialCommunityIcons, 983629),
     svg("folder-closed")},
    {KivIcons::folderLock, font(KivIconFont::materialCommunityIcons, 983632), svg("folder-lock")},
    {KivIcons::folderPen, material("drive_file_rename_outline"), svg("folder-pen")},
    {KivIcons::folderSync, font(KivIconFont::materialCommunityIcons, 986379), svg("folder-sync")},
    {KivIcons::formatAlignCenter, font(KivIconFont::materialCommunityIcons, 983648),
     svg("text-align-center")},
    {KivIcons::formatAlignJustify, font(KivIconFont::materialCommunityIcons, 983649),
     svg("text-align-justify")},
    {KivIcons::formatAlignLeft, font(KivIconFont::materialCommunityIcons, 983650),
     svg("text-align-start")},
    {KivIcons::formatAlignRight, font(KivIconFont::materialCommunityIcons, 983651),
     svg("text-align-end")},
    {KivIcons::formatBold, font(KivIconFont::feather, 61729), svg("bold")},
    {KivIcons::formatColorBackground, material("format_color_fill"), svg("paint-bucket")},
    {KivIcons::formatColorForeground, material("format_color_text"), svg("baseline")},
    {KivIcons::formatItalic, font(KivIconFont::feather, 61833), svg("italic")},
    {KivIcons::formatOverline, material("format_overline")},
    {KivIcons::formatStrikethrough, font(KivIconFont::materialCommunityIcons, 983680),
     svg("strikethrough")},
    {KivIcons::formatUnderline, font(KivIconFont::feather, 61952), svg("underline")},
    {KivIcons::fullscreen, font(KivIconFont::feather, 61849), svg("maximize")},
    {KivIcons::gear, font(KivIconFont::evilIcons, 61720)},
    {KivIcons::harddisk, font(KivIconFont::materialCommunityIcons, 983754), svg("hard-drive")},
    {KivIcons::help, font(KivIconFont::materialCommunityIcons, 983766),
     svg("circle-question-mark")},
    {KivIcons::history, font(KivIconFont::materialCommunityIcons, 983770), svg("landmark")},
    {KivIcons::hourglass, material("hourglass_empty"), svg("hourglass")},
    {KivIcons::image, font(KivIconFont::materialCommunityIcons, 983785), svg("camera")},
    {KivIcons::imageFailed, font(KivIconFont::materialCommunityIcons, 984543), svg("camera-off")},
    {KivIcons::imagebank, font(KivIconFont::materialCommunityIcons, 983296), svg("camera")},
    {KivIcons::import, font(KivIconFont::materialCommunityIcons, 983802), svg("folder-input")},
    {KivIcons::importExport, font(KivIconFont::materialCommunityIcons, 986739),
     svg("arrow-left-right")},
    {KivIcons::impositionBottom, imposition(61737)},
    {KivIcons::impositionCenter, imposition(61741)},
    {KivIcons::impositionCenterBottom, imposition(61738)},
    {KivIcons::impositionCenterCenter, imposition(61739)},
    {KivIcons::impositionCenterTop, imposition(61740)},
    {KivIcons::impositionLeft, imposition(61745)},
    {KivIcons::impositionLeftBottom, imposition(61742)},
    {KivIcons::impositionLeftCenter, imposition(61743)},
    {KivIcons::impositionLeftTop, imposition(61744)},
    {KivIcons::impositionRight, imposition(61749)},
    {KivIcons::impositionRightBottom, imposition(61746)},
    {KivIcons::impositionRightCenter, imposition(61747)},
    {KivIcons::impositionRightTop, imposition(61748)},
    {KivIcons::impositionTop, imposition(61750)},
    {KivIcons::increment, font(KivIconFont::materialCommunityIcons, 984085), svg("circle-plus")},
    {KivIcons::info, font(KivIconFont::materialIcons, 59534), svg("info")},
    {KivIcons::interspace, imposition(61753)},
    {KivIcons::interspaceHorizontal, imposition(61751)},
    {KivIcons::interspaceVertical, imposition(61752)},
    {KivIcons::key, font(KivIconFont::materialCommunityIcons, 983814), svg("key-round")},
    {KivIcons::keyComma, font(KivIconFont::materialCommunityIcons, 986659)},
    {KivIcons::keyEnter, font(KivIconFont::antDesign, 59040)},
    {KivIcons::keySpace, font(KivIconFont::materialIcons, 57942)},
    {KivIcons::knowledgeBase, material("menu_book"), svg("book-open-check")},
    {KivIcons::lastPage, font(KivIconFont::materialIcons, 58845), svg("chevron-last")},
    {KivIcons::layers, font(KivIconFont::materialCommunityIcons, 983848), svg("layers")},
    {KivIcons::lightMode, font(KivIconFont::materialIcons, 58648), svg("sun")},
    {KivIcons::lineEast, font(KivIconFont::materialCommunityIcons, 983124), svg("arrow-right")},
    {KivIcons::lineNorth, font(KivIconFont::materialCommunityIcons, 983133), svg("arrow-up")},
    {KivIcons::lineNorthEast, font(KivIconFont::materialCommunityIcons, 989119),
     svg("arrow-up-right")},
    {KivIcons::lineSouthEast, font(KivIconFont::materialCommunityIcons, 989091),
     svg("arrow-down-right")},
    {KivIcons::list, font(KivIconFont::materialIcons, 59542), svg("table-properties")},
    {KivIcons::listFilter, material("filter_alt"), svg("funnel")},
    {KivIcons::listFilterActive, material("filter_list"), svg("funnel-plus")},
    {KivIcons::locationBigLeftRight, imposition(61754)},
    {KivIcons::locationBigTopBottom, imposition(61755)},
    {KivIcons::locationLeftRight, imposition(61756)},
    {KivIcons::locationLightLeftRight, imposition(61757)},
    {KivIcons::locationLightNone, imposition(61758)},
    {KivIcons::locationLightTopBottom, imposition(61759)},
    {KivIcons::locationNone, imposition(61760)},
    {KivIcons::locationTopBottom, imposition(61761)},
    {KivIcons::lockClose, font(KivIconFont::materialCommunityIcons, 983870), svg("lock")},
    {KivIcons::lockOpen, font(KivIconFont::materialCommunityIcons, 983871), svg("lock-open")},
    {KivIcons::login, font(KivIconFont::materialCommunityIcons, 983874), svg("log-in")},
    {KivIcons::logout, font(KivIconFont::materialCommunityIcons, 983875), svg("log-out")},
    {KivIcons::mail, font(KivIconFont::materialCommunityIcons, 986811), svg("mail")},
    {KivIcons::menu, font(KivIconFont::materialCommunityIcons, 983900), svg("menu")},
    {KivIcons::messages, material("forum"), svg("messages-square")},
    {KivIcons::metadata, font(KivIconFont::materialCommunityIcons, 984313), svg("tag")},
    {KivIcons::minus, font(KivIconFont::materialCommunityIcons, 983924), svg("minus")},
    {KivIcons::more, font(KivIconFont::materialCommunityIcons, 983931), svg("ellipsis-vertical")},
    {KivIcons::moveCopy, material("drive_file_move"), svg("folder-symlink")},
    {KivIcons::moveOneRight, material("east"), svg("move-right")},
    {KivIcons::next, font(KivIconFont::materialCommunityIcons, 983362), svg("chevron-right")},
    {KivIcons::noDiap, font(KivIconFont::fontAwesome, 61526)},
    {KivIcons::notOk, material("thumb_down"), svg("thumbs-down")},
    {KivIcons::offsetLeft, material("format_indent_increase"), svg("arrow-right-from-line")},
    {KivIcons::offsetTop, material("arrow_downward"), svg("arrow-down-from-line")},
    {KivIcons::ok, material("thumb_up"), svg("thumbs-up")},
    {KivIcons::onetwothree, material("123", kOutlined)},
    {KivIcons::openExternal, material("open_in_new"), svg("external-link")},
    {KivIcons::orientateEast, imposition(61762)},
    {KivIcons::orientateNorth, imposition(61763)},
    {KivIcons::orientateSouth, imposition(61764)},
    {KivIcons::orientateWest, imposition(61765)},
    {KivIcons::overline, font(KivIconFont::materialCommunityIcons, 986803)},
    {KivIcons::overwrite, material("find_replace"), svg("replace")},
    {KivIcons::pageboxes, imposition(61767)},
    {KivIcons::pageboxesNo, imposition(61766)},
    {KivIcons::palette, font(KivIconFont::materialCommunityIcons, 986636)},
    {KivIcons::paste, material("content_paste"), svg("clipboard-paste")},
    {KivIcons::partyPopper, font(KivIconFont::materialCommunityIcons, 987222), svg("party-popper")},
    {KivIcons::pause, font(KivIconFont::materialIcons, 57396), svg("pause")},
    {KivIcons::play, material("play_arrow"), svg("play")},
    {KivIcons::plus, material("add"), svg("plus")},
    {KivIcons::positionLandscape, imposition(61768)},
    {KivIcons::positionPortrait, imposition(61769)},
    {KivIcons::previous, font(KivIconFont::materialIcons, 58827), svg("chevron-left")},
    {KivIcons::parcelry, material("public"), svg("globe")},
    {KivIcons::publish, font(KivIconFont::materialIcons, 57941), svg("rss")},
    {KivIcons::questionAnswer, font(KivIconFont::materialIcons, 59567),
     svg("shield-question-mark")},
    {KivIcons::queue, font(KivIconFont::materialIcons, 57404), svg("cloud-cog")},
    {KivIcons::radioButtonChecked, font(KivIconFont::materialIcons, 59447), svg("circle-dot")},
    {KivIcons::radioButtonUnchecked, font(KivIconFont::materialIcons, 59446), svg("circle")},
    {KivIcons::redo, font(KivIconFont::materialIcons, 57690), svg("redo-2")},
    {KivIcons::reformat, material("autorenew"), svg("refresh-ccw-dot")},
    {KivIcons::refresh, font(KivIconFont::materialIcons, 58837), svg("refresh-ccw")},
    {KivIcons::remove, material("remove"), svg("square-minus")},
    {KivIcons::rename, material("edit_note"), svg("file-pen-line")},
    {KivIcons::restart, material("power"), svg("circle-power")},
    {KivIcons::restore, material("restore"), svg("archive-restore")},
    {KivIcons::rotateLeft, imposition(61770)},
    {KivIcons::rotateRight, imposition(61771)},
    {KivIcons::save, material("save"), svg("save")},
    {KivIcons::savePdf, font(KivIconFont::foundation, 61831)},
    {KivIcons::scanner, font(KivIconFont::materialCommunityIcons, 984747)},
    {KivIcons::search, material("search"), svg("search")},
    {KivIcons::send, material("send"), svg("send")},
    {KivIcons::server, material("dns"), svg("server")},
    {KivIcons::serverOffline, material("cloud_off"), svg("server-off")},
    {KivIcons::services, material("settings_applications"), svg("server-cog")},
    {KivIcons::settings, material("settings"), svg("wrench")},
    {KivIcons::shapeBlank, material("radio_button_checked"), svg("circle-dot")},
    {KivIcons::shapeCircle, material("circle"), svg("circle")},
    {KivIcons::shapeContainer, material("check_box_outline_blank"), svg("square-dot")},
    {KivIcons::shapeEllipse, material("panorama_fish_eye"), svg("circle-dashed")},
    {KivIcons::shapeGrid, material("straighten"), svg("ruler")},
    {KivIcons::shapeGroup, material("group"), svg("group")},
    {KivIcons::shapeImage, material("image"), svg("image")},
    {KivIcons::shapeLine, font(KivIconFont::materialCommunityIcons, 984414)},
    {KivIcons::shapeNone, material("fiber_manual_record"), svg("dot")},
    {KivIcons::shapePage, material("insert_drive_file"), svg("file")},
    {KivIcons::shapePlaceholder, material("crop_free"), svg("square-dot")},
    {KivIcons::shapeRectangle, material("crop_landscape"), svg("rectangle-horizontal")},
    {KivIcons::circleCheck, material("check"), svg("circle-check")},
    {KivIcons::circleCheckBig, material("check_circle"), svg("circle-check-big")},
    {KivIcons::shapeText, material("text_fields"), svg("square-dashed-text")},
    {KivIcons::shapeTriangle, material("change_history"), svg("triangle")},
    {KivIcons::shoppingBasket, material("shopping_basket"), svg("shopping-basket")},
    {KivIcons::shoppingCart, material("shopping_cart"), svg("shopping-cart")},
    {KivIcons::shoppingCartAdd, material("shopping_cart"), svg("shopping-cart")},
    {KivIcons::skip, material("skip_next"), svg("skip-forward")},
    {KivIcons::straighten, font(KivIconFont::materialCommunityIcons, 984746)},
    {KivIcons::subscript, material("subscript"), svg("subscript")},
    {KivIcons::superscript, material("superscript"), svg("superscript")},
    {KivIcons::swap, material("swap_horiz"), svg("arrow-left-right")},
    {KivIcons::toggle, material("compare_arrows"), svg("arrow-right-left")},
    {KivIcons::tool, material("build"), svg("wrench")},
    {KivIcons::touchUp, material("touch_app"), svg("square-mouse-pointer")},
    {KivIcons::transform, material("transform"), svg("rotate-3d")},
    {KivIcons::truck, material("local_shipping"), svg("truck")},
    {KivIcons::trash, material("delete"), svg("trash")},
    {KivIcons::typeDoubleSided, imposition(61772)},
    {KivIcons::typeSingleSided, imposition(61773)},
    {KivIcons::undo, material("undo"), svg("undo-2")},
    {KivIcons::ungroup, material("layers_clear"), svg("ungroup")},
    {KivIcons::up, material("expand_less"), svg("chevron-up")},
    {KivIcons::updateScripts, material("update"), svg("refresh-ccw-dot")},
    {KivIcons::user, material("person"), svg("user")},
    {KivIcons::userGroup, material("groups"), svg("users-round")},
    {KivIcons::userSettings, material("manage_accounts"), svg("wrench")},
    {KivIcons::users, material("people"), svg("users")},
    {KivIcons::validate, material("verified"), svg("thumbs-up")},
    {KivIcons::valueAdd, material("add_circle_outline"), svg("circle-plus")},
    {KivIcons::valueAddDiap, font(KivIconFont::materialIcons, 57671)},
    {KivIcons::valueSubtract, material("remove_circle_outline"), svg("circle-minus")},
    {KivIcons::valueSubtractDiap, font(KivIconFont::materialIcons, 57692)},
    {KivIcons::verticalAlignBottom, material("vertical_align_bottom"), svg("align-end-horizontal")},
    {KivIcons::verticalAlignCenter, material("vertical_align_center"),
     svg("align-center-horizontal")},
    {KivIcons::verticalAlignTop, material("vertical_align_top"), svg("align-start-horizontal")},
    {KivIcons::vertx, material("sync"), svg("refresh-cw")},
    {KivIcons::viewList, material("view_list"), svg("list")},
    {KivIcons::viewPreview, material("image"), svg("image")},
    {KivIcons::viewTable, material("table_chart"), svg("table")},
    {KivIcons::viewTile, material("grid_view"), svg("grid-2x2")},
    {KivIcons::viewUnhandled, material("desktop_windows"), svg("monitor-dot")},
    {KivIcons::warning, material("warning"), svg("file-exclamation-point")},
    {KivIcons::warningDiap, material("battery_alert"), svg("battery-warning")},
    {KivIcons::webServer, material("dns"), svg("server")},
    {KivIcons::yesDiap, font(KivIconFont::fontAwesome, 61528)},
    {KivIcons::zoomIn, material("zoom_in"), svg("zoom-in")},
    {KivIcons::zoomOut, material("zoom_out"), svg("zoom-out")},
    {KivIcons::zoomToggle, material("zoom_out_map"), svg("shrink")},
};
// The array takes its length from its initialiser, so a forgotten or an extra row stops the build
// here. Two swapped rows keep the count right and pass; those are caught by the position check in
// table().
static_assert(std::size(kRows) == kKivIconsCount);

// Public names by enumeration value, used both for printing and for lookup. The order has to
// follow the enumeration exactly, as the position is the only link between a name and its icon.
// The member export_ needs its underscore because export is a C++ keyword; its name here is plain
// "export", so that is the spelling kivIconsFromName() accepts, while "export_" finds nothing.
constexpr std::string_view kNames[] = {
    "abc",
    "add",
    "anchorCenterBottom",
    "anchorCenterCenter",
    "anchorCenterTop",
    "anchorHCenter",
    "anchorHLeft",
    "anchorHRight",
    "anchorLeftBottom",
    "anchorLeftCenter",
    "anchorLeftTop",
    "anchorRightBottom",
    "anchorRightCenter",
    "anchorRightTop",
    "anchorVBottom",
    "anchorVCenter",
    "anchorVTop",
    "application",
    "applications",
    "arrangeAllDown",
    "arrangeAllUp",
    "arrangeBottom",
    "arrangeDownward",
    "arrangeTop",
    "arrangeUpward",
    "arrowLeft",
    "arrowRight",
    "aspectRatio",
    "bleed",
    "blocked",
    "book",
    "bookmark",
    "bugReport",
    "campaign",
    "chart",
    "chat",
    "chatMessage",
    "check",
    "checkboxChecked",
    "checkboxUnchecked",
    "chevronsLeft",
    "chevronsRight",
    "chevronsUp",
    "chevronsDown",
    "children",
    "circle",
    "clear",
    "close",
    "clock",
    "cloudUpload",
    "collapseAll",
    "compose",
    "confirm",
    "contract",
    "copy",
    "create",
    "cropmarksOff",
    "cropmarksOn",
    "customer",
    "darkMode",
    "dashboard",
    "dataArray",
    "dataObject",
    "decrement",
    "devices",
    "diskFull",
    "distribution",
    "distributionBlack",
    "distributionBlackColumns",
    "distributionBlackRows",
    "distributionColumns",
    "distributionRows",
    "vok",
    "down",
    "dropDown",
    "duplicate",
    "edit",
    "error",
    "expand",
    "expandAll",
    "export",
    "eyeOff",
    "eyeOn",
    "facingHeadToFoot",
    "facingHeadToHead",
    "facingSideBySide",
    "facingWideHeadToFoot",
    "facingWideHeadToHead",
    "facingWideSideBySide",
    "fastForward",
    "fastRewind",
    "fieldSelect",
    "file",
    "fileContent",
    "fileDownload",
    "filePdf",
    "fileSystem",
    "fileUpload",
    "firstPage",
    "flowdirectionHorizontal",
    "flowdirectionVertical",
    "flowstartBottomLeft",
    "flowstartBottomRight",
    "flowstartGridBottomLeft",
    "flowstartGridBottomRight",
    "flowstartGridTopLeft",
    "flowstartGridTopRight",
    "flowstartTopLeft",
    "flowstartTopRight",
    "focus",
    "folder",
    "folderCheck",
    "folderDownload",
    "folderLock",
    "folderPen",
    "folderSync",
    "formatAlignCenter",
    "formatAlignJustify",
    "formatAlignLeft",
    "formatAlignRight",
    "formatBold",
    "formatColorBackground",
    "formatColorForeground",
    "formatItalic",
    "formatOverline",
    "formatStrikethrough",
    "formatUnderline",
    "fullscreen",
    "gear",
    "harddisk",
    "help",
    "history",
    "hourglass",
    "image",
    "imageFailed",
    "imagebank",
    "import",
    "importExport",
    "impositionBottom",
    "impositionCenter",
    "impositionCenterBottom",
    "impositionCenterCenter",
    "impositionCenterTop",
    "impositionLeft",
    "impositionLeftBottom",
    "impositionLeftCenter",
    "impositionLeftTop",
    "impositionRight",
    "impositionRightBottom",
    "impositionRightCenter",
    "impositionRightTop",
    "impositionTop",
    "increment",
    "info",
    "interspace",
    "interspaceHorizontal",
    "interspaceVertical",
    "key",
    "keyComma",
    "keyEnter",
    "keySpace",
    "knowledgeBase",
    "lastPage",
    "layers",
    "lightMode",
    "lineEast",
    "lineNorth",
    "lineNorthEast",
    "lineSouthEast",
    "list",
    "listFilter",
    "listFilterActive",
    "locationBigLeftRight",
    "locationBigTopBottom",
    "locationLeftRight",
    "locationLightLeftRight",
    "locationLightNone",
    "locationLightTopBottom",
    "locationNone",
    "locationTopBottom",
    "lockClose",
    "lockOpen",
    "login",
    "logout",
    "mail",
    "menu",
    "messages",
    "metadata",
    "minus",
    "more",
    "moveCopy",
    "moveOneRight",
    "next",
    "noDiap",
    "notOk",
    "offsetLeft",
    "offsetTop",
    "ok",
    "onetwothree",
    "openExternal",
    "orientateEast",
    "orientateNorth",
    "orientateSouth",
    "orientateWest",
    "overline",
    "overwrite",
    "pageboxes",
    "pageboxesNo",
    "palette",
    "paste",
    "partyPopper",
    "pause",
    "play",
    "plus",
    "positionLandscape",
    "positionPortrait",
    "previous",
    "parcelry",
    "publish",
    "questionAnswer",
    "queue",
    "radioButtonChecked",
    "radioButtonUnchecked",
    "redo",
    "reformat",
    "refresh",
    "remove",
    "rename",
    "restart",
    "restore",
    "rotateLeft",
    "rotateRight",
    "save",
    "savePdf",
    "scanner",
    "search",
    "send",
    "server",
    "serverOffline",
    "services",
    "settings",
    "shapeBlank",
    "shapeCircle",
    "shapeContainer",
    "shapeEllipse",
    "shapeGrid",
    "shapeGroup",
    "shapeImage",
    "shapeLine",
    "shapeNone",
    "shapePage",
    "shapePlaceholder",
    "shapeRectangle",
    "circleCheck",
    "circleCheckBig",
    "shapeText",
    "shapeTriangle",
    "shoppingBasket",
    "shoppingCart",
    "shoppingCartAdd",
    "skip",
    "straighten",
    "subscript",
    "superscript",
    "swap",
    "toggle",
    "tool",
    "touchUp",
    "transform",
    "truck",
    "trash",
    "typeDoubleSided",
    "typeSingleSided",
    "undo",
    "ungroup",
    "up",
    "updateScripts",
    "user",
    "userGroup",
    "userSettings",
    "users",
    "validate",
    "valueAdd",
    "valueAddDiap",
    "valueSubtract",
    "valueSubtractDiap",
    "verticalAlignBottom",
    "verticalAlignCenter",
    "verticalAlignTop",
    "vertx",
    "viewList",
    "viewPreview",
    "viewTable",
    "viewTile",
    "viewUnhandled",
    "warning",
    "warningDiap",
    "webServer",
    "yesDiap",
    "zoomIn",
    "zoomOut",
    "zoomToggle",
};
// Compares the count only. Strings in a different order from the rows would still compile and pass
// the check in table(), which looks at kRows alone, and icons would then answer to each other's
// names. Insert a new name at the same position as its row.
static_assert(std::size(kNames) == kKivIconsCount);

// The finished table keeps pointers to elements of this array and kivIconSvg() hands them out. Its
// static storage keeps those pointers valid for the whole run, so don't turn it into a container
// that can move its elements.
constexpr KivLucideIconsSvg kLucideSvgs[] = {
#include "generated/kiv_lucide_svgs.inc"
};

// Pairs a Material glyph name with its code point, so that rows can use readable names in place of
// numbers.
struct MaterialCodePoint {
  std::string_view name;
  char32_t codePoint;
};
// Has to contain each name passed to material() in kRows; one absent name makes the whole table
// fail to build, not just the icon concerned. Entries that no row uses do no harm. The order
// matters only if a name occurs twice, when the first entry wins.
constexpr MaterialCodePoint kMaterialCodePoints[] = {
#include "generated/kiv_material_code_points.inc"
};

// Pairs a code point of the imposition font with SVG text for the same glyph. The key is the bare
// number, without the font, so it means something only together with
// KivIconFont::kivImpositionIcons.
struct ImpositionGlyph {
  char32_t codePoint;
  std::string_view svg;
};
// Not compared with the imposition rows when the table is built. A row whose code point has no
// entry here therefore causes no exception; kivImpositionGlyphSvg() answers with an empty view
// instead.
constexpr ImpositionGlyph kImpositionGlyphs[] = {
#include "generated/kiv_imposition_svgs.inc"
};

// The resolved form of kRows and kNames. Both arrays are indexed by the enumeration value, which
// makes a lookup by icon a plain array access; the map serves the opposite direction, from name to
// icon.
struct Table {
  std::array<KivIconGlyph, kKivIconsCount> glyphs;
  // A null entry means that the icon has no Lucide drawing and its glyph is to be used. Icons can
  // share a drawing: clear and close both name "x" and so hold the same pointer, which is why a
  // pointer can't be traced back to one icon.
  std::array<const KivLucideIconsSvg*, kKivIconsCount> svgs;
  // The keys are views and own no text. They refer to the string literals in kNames, which outlive
  // the map; a key made from a temporary string would be left dangling.
  std::unordered_map<std::string_view, KivIcons> byName;
};

// Searches from the front, one entry after another. That is acceptable because it runs only while
// table() is being built, once for each row with a Material name, and the results are kept.
char32_t materialCodePoint(std::string_view name) {
  for (const auto& entry : kMaterialCodePoints) {
    if (entry.name == name) return entry.codePoint;
  }
  // An unknown name is a mistake in the constant data, not in a caller's input, hence a
  // logic_error that names the glyph. Returning 0 instead would hide the mistake behind an icon
  // that draws wrongly.
  throw std::logic_error("no code point for the Material glyph " + std::string(name));
}

// Resolves a Lucide name to an entry of kLucideSvgs. There are three outcomes: null for an empty
// name, a pointer for a known one and an exception for one that isn't in the list.
const KivLucideIconsSvg* lucideSvg(std::string_view name) {
  // Has to come before the search. An icon without a drawing is a normal case, and without this
  // line its empty name would run through the list and end in the exception below.
  if (name.empty()) return nullptr;
  // The loop variable must stay a reference, since its address is returned. With a copy, the
  // pointer would refer to a local that is gone once the function returns.
  for (const auto& entry : kLucideSvgs) {
    if (entry.name == name) return &entry;
  }
  // Kept apart from the null result so that a misspelt name isn't taken for an icon that has no
  // drawing, which would silently fall back to the glyph.
  throw std::logic_error("no Lucide drawing named " + std::string(name));
}

// Gives access to the joined data and builds it on the first call. Initialisation of a
// function-local static is guarded by the language, so threads arriving together wait for a single
// build. If the build throws, the static stays uninitialised and the next call tries again, so
// with faulty constant data each call that comes through here throws.
const Table& table() {
  static const Table built = [] {
    // The pointers in svgs have no defined value at this point. The loop fills each position of
    // both arrays, and the result is returned only after it has run to the end, so nothing half
    // filled gets out.
    Table result;
    // One index serves the rows, the names and both result arrays. The two static_asserts above
    // make this bound valid for kRows and kNames alike.
    for (std::size_t i = 0; i < kKivIconsCount; ++i) {
      const Row& row = kRows[i];
      // Ensures that position and enumeration value agree, because the accessors later index by
      // value alone. For example, KivIcons::add stands at index 1 and must have the value 1; if
      // its row were swapped with the one for abc, the first pass would find the value 1 at index
      // 0 and throw.
      if (static_cast<std::size_t>(row.icon) != i)
        throw std::logic_error("icon table out of order");
      const GlyphSpec& spec = row.glyph;
      // A name takes precedence over a number. For add the name is empty, so 58919 is used
      // directly; for applications the name "apps" is looked up, and the 0 in the spec is never
      // used.
      const char32_t codePoint =
          spec.materialName.empty() ? spec.codePoint : materialCodePoint(spec.materialName);
      // The Material name is passed on with the resolved code point, so users of the glyph can
      // still see it; for glyphs given by number it is empty.
      result.glyphs[i] = KivIconGlyph{spec.font, codePoint, spec.materialName};
      // For add this stores the address of the "square-plus" entry; for abc, which names no
      // drawing, it stores null.
      result.svgs[i] = lucideSvg(row.lucideName);
      // emplace doesn't overwrite, so if a name appeared twice in kNames the earlier icon would
      // keep it and the later one could not be found by name.
      result.byName.emplace(kNames[i], row.icon);
    }
    return result;
  }();
  // The reference stays valid until static objects are destroyed at program exit, so the accessors
  // below can pass on references and pointers without copying.
  return built;
}

}  // namespace

// Reads kNames directly, so it works without building the table and can't fail because of a bad
// row. The icon must be a real member of the enumeration, since its value is used as the index
// unchecked. The returned view refers to a string literal and can be kept.
std::string_view kivIconsName(KivIcons icon) {
  return kNames[static_cast<std::size_t>(icon)];
}

// Gives the qualified form for display, for example "KivIcons.add". kivIconsFromName() knows only
// the bare names, so this text can't be fed back to it without first removing the prefix.
std::string kivIconsText(KivIcons icon) {
  return "KivIcons." + std::string(kivIconsName(icon));
}

// Finds the icon for a bare name such as "add". The match is exact and case-sensitive. An unknown
// or empty name gives nullopt and not an exception, because the name may come from outside the
// constant data; the only exception to expect from the data is the one from a failed table build.
std::optional<KivIcons> kivIconsFromName(std::string_view name) {
  const auto& byName = table().byName;
  const auto found = byName.find(name);
  // Tested with find so that a miss leaves the map as it is; the table is const and operator[],
  // which inserts, could not be used on it.
  if (found == byName.end()) return std::nullopt;
  return found->second;
}

// Maps a font value to its family name. The mapping can't be reversed, since several values share
// a family.
std::string_view kivIconFontFamily(KivIconFont font) {
  switch (font) {
    // The three cases fall through on purpose: filled, outlined and plain Material icons all use
    // the one family name. Code that has to tell the styles apart must look at the KivIconFont
    // value, not at this string.
    case KivIconFont::materialFilled:
    case KivIconFont::materialOutlined:
    case KivIconFont::materialIcons:
      return "MaterialIcons";
    case KivIconFont::materialCommunityIcons:
      return "MaterialCommunityIcons";
    case KivIconFont::feather:
      return "Feather";
    case KivIconFont::fontAwesome:
      return "FontAwesome";
    case KivIconFont::ionicons:
      return "Ionicons";
    case KivIconFont::foundation:
      return "Foundation";
    case KivIconFont::antDesign:
      return "AntDesign";
    case KivIconFont::evilIcons:
      return "EvilIcons";
    case KivIconFont::fontAwesome5Solid:
      return "FontAwesome5_Solid";
    case KivIconFont::kivImpositionIcons:
      return "KivImpositionIcons";
  }
  // Reached only for a value that none of the cases covers. There is deliberately no default label
  // in the switch, which lets compilers that check enum switches report a newly added font; until
  // it gets a case, its family name is empty.
  return {};
}

// Returns the glyph by reference into the shared table, so nothing is copied and the reference may
// be kept. at() throws std::out_of_range for a value beyond the enumeration. The first call may
// also throw the logic_error of a failed build.
const KivIconGlyph& kivIconData(KivIcons icon) {
  return table().glyphs.at(static_cast<std::size_t>(icon));
}

// A null result is a normal answer and has to be tested before use: it tells the caller to draw
// the glyph from kivIconData() instead. The object belongs to the constant list, so the caller
// must not free it.
const KivLucideIconsSvg* kivIconSvg(KivIcons icon) {
  return table().svgs.at(static_cast<std::size_t>(icon));
}

// Looks up a drawing by code point only, so check first that the glyph's font is
// kivImpositionIcons. Numbers repeat between fonts: 61729 is formatBold in Feather and
// flowstartBottomLeft in the imposition font, and asking with the Feather number could return the
// wrong drawing.
std::string_view kivImpositionGlyphSvg(char32_t codePoint) {
  // Runs through the list on each call, as these drawings aren't part of the joined table. A
  // caller that needs the same one often can keep the view, which refers to static data.
  const auto* found = std::find_if(
      std::begin(kImpositionGlyphs), std::end(kImpositionGlyphs),
      [codePoint](const ImpositionGlyph& glyph) { return glyph.codePoint == codePoint; });
  // The end position must be ruled out before found is dereferenced. An empty view stands for a
  // code point without a drawing.
  return found == std::end(kImpositionGlyphs) ? std::string_view{} : found->svg;
}

// Returns a copy of the SVG text with its stroke width lowered from 2 to 1.6 and leaves the input
// untouched. It works on plain text and doesn't parse the SVG, so it depends on the attribute
// being written exactly as in kWide.
std::string kivThinStrokes(std::string_view svg) {
  // The closing quote is part of the pattern, so only a width of exactly 2 matches;
  // stroke-width="2.5" or stroke-width="24" stays as it is, and so does the attribute written with
  // single quotes or spaces around the equals sign.
  static constexpr std::string_view kWide = "stroke-width=\"2\"";
  static constexpr std::string_view kThin = "stroke-width=\"1.6\"";
  std::string result(svg);
  // Finds the first occurrence only. Further elements that set the same width for themselves keep
  // it.
  const auto at = result.find(kWide);
  // Without a match the text is returned unchanged, and the test is needed because replace()
  // throws when given npos as its position. The replacement is longer than what it replaces, 18
  // characters for 16, so the result grows by two.
  if (at != std::string::npos) result.replace(at, kWide.size(), kThin);
  return result;
}
