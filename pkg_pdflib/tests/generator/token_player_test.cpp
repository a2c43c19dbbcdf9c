// The playing protocol, the player-form factory and the cleaning of file
// names taken from a script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/generator/merge_pdf_player.h"
#include "pkg_pdflib/generator/structure_players.h"
#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_errors.h"
#include "pkg_pdflib_tokens/script_tokens.h"
#include "player_test_support.h"

using ::testing::ElementsAre;

namespace {

// A carrier token that writes its begin and end, with the name of the token
// playing it, into a shared journal.
class JournalPlayer : public PlayerForm<Colors> {
 public:
  // The journal is kept by address and shared by the players of a test, so it must outlive them.
  JournalPlayer(std::string name, std::vector<std::string>& journal)
      : name_(std::move(name)), journal_(&journal) {}
  // The parent is read at the moment of the begin, because the play clears it again afterwards.
  void onBegin() override { journal_->push_back(name_ + " begin, parent " + parentName()); }
  void onEnd() override { journal_->push_back(name_ + " end"); }
  const std::string& name() const { return name_; }

 private:
  std::string parentName() const {
    // The cast gives null both for a missing parent and for one of another class, so "none" covers
    // the two cases.
    auto* p = dynamic_cast<const JournalPlayer*>(parent);
    return p == nullptr ? "none" : p->name();
  }
  std::string name_;
  std::vector<std::string>* journal_;
};

// B has to finish, with its child C, before its sibling D begins. The parent link exists just for
// the duration of the play: the begin lines see it, and after the play it is null again.
TEST(TokenPlayerTest, PlaysBeginChildrenEndDepthFirstAndClearsParents) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  std::vector<std::string> journal;
  auto a = std::make_shared<JournalPlayer>("A", journal);
  auto b = std::make_shared<JournalPlayer>("B", journal);
  auto c = std::make_shared<JournalPlayer>("C", journal);
  auto d = std::make_shared<JournalPlayer>("D", journal);
  b->children = {c};
  a->children = {b, d};

  a->doPlay();

  EXPECT_THAT(journal, ElementsAre("A begin, parent none", "B begin, parent A", "C begin, parent B",
                                   "C end", "B end", "D begin, parent A", "D end", "A end"));
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(c->parent, nullptr);
  EXPECT_EQ(d->parent, nullptr);
}

// The child gets its parent before it is found not to be a player. The exception then skips both
// the clearing of that link and A's end, so the journal stops after A's begin.
TEST(TokenPlayerTest, ADataFormChildFailsThePlayAndKeepsItsParent) {
  std::vector<std::string> journal;
  auto a = std::make_shared<JournalPlayer>("A", journal);
  auto data = std::make_shared<Save>();
  a->children = {data};

  EXPECT_THROW(a->doPlay(), ScriptTypeError);
  EXPECT_EQ(data->parent, a.get());
  EXPECT_THAT(journal, ElementsAre("A begin, parent none"));
}

// A child that takes its siblings away from the token playing it.
class Thief : public PlayerForm<Save> {
 public:
  // Removes the last sibling, not the thief itself, so the running player stays in the list while
  // its siblings shrink under the loop.
  void onBegin() override { parent->children.pop_back(); }
};

// The list goes from two children to one during the first child's begin. The play notices the
// change and throws, so B is not begun and A is not ended.
TEST(TokenPlayerTest, ChildrenThatChangeWhilePlayedFailThePlay) {
  std::vector<std::string> journal;
  auto a = std::make_shared<JournalPlayer>("A", journal);
  a->children = {std::make_shared<Thief>(), std::make_shared<JournalPlayer>("B", journal)};
  EXPECT_THROW(a->doPlay(), std::logic_error);
  EXPECT_THAT(journal, ElementsAre("A begin, parent none"));
}

// makePlayer has already bound the page, so a second binding throws even though it names the same
// controller.
TEST(TokenPlayerTest, TheControllerIsBoundOnce) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  auto page = makePlayer<PagePlayer>(controller);
  EXPECT_EQ(&page->controller(), &controller);
  EXPECT_THAT([&] { page->bindController(controller); },
              ::testing::ThrowsMessage<std::logic_error>(
                  "Field 'controller' has already been initialized."));
}

// Walks over the token types, so a type added to the enum is covered without a change here. A
// default token of the type is written to a map and read back through the controller's factory,
// which must give the same type in its player form.
TEST(PlayerTokenFactoryTest, EveryKindIsReadIntoItsPlayerFormBoundToTheController) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  for (TokenType type : enumValues<TokenType>()) {
    SCOPED_TRACE(std::string(enumName(type)));
    // The type tag hands the token's class to the generic lambda, which can then build a default
    // instance without a switch over the types.
    const ScriptJson map = visitTokenClass(
        type, []<class X>(std::type_identity<X>) { return std::make_shared<X>()->toJson(); });
    TokenPtr token = controller.tokenFactory().fromJson(map);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->type(), type);
    auto* player = dynamic_cast<TokenPlayer*>(token.get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(&player->controller(), &controller);
  }
}

// The map nests a Save in a Page in a Document, so the conversion to player forms has to reach
// below the first level.
TEST(PlayerTokenFactoryTest, ChildrenAreReadIntoPlayerFormsAndCopiesAreDataForms) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  TokenFactoryScope scope(controller.tokenFactory());
  const ScriptJson map = {{"type", "Document"},
                          {"filename", "a.pdf"},
                          {"children", {{{"type", "Page"}, {"children", {{{"type", "Save"}}}}}}}};
  TokenPtr document = controller.tokenFactory().fromJson(map);
  ASSERT_EQ(document->children.size(), 1u);
  TokenPtr page = document->children[0];
  EXPECT_NE(dynamic_cast<PagePlayer*>(page.get()), nullptr);
  ASSERT_EQ(page->children.size(), 1u);
  EXPECT_NE(dynamic_cast<TokenPlayer*>(page->children[0].get()), nullptr);
  EXPECT_EQ(dynamic_cast<DocumentPlayer&>(*document).filename, "a.pdf");

  // Both forms write the same map, so comparing JSON cannot tell them apart. The cast is what
  // shows that the copy is no longer a player.
  TokenPtr copy = document->copyWith();
  EXPECT_EQ(dynamic_cast<TokenPlayer*>(copy.get()), nullptr);
  EXPECT_EQ(copy->toJson(), document->toJson());
}

// The player form of a tree, made from the tree, and the one read from the
// tree's JSON map: alike.
TEST(PlayerTokenFactoryTest, ATreeIsConvertedAsItsJsonMapIsRead) {
  PlayerSetup s;
  ScriptController controller(*s.wrapper);
  TokenFactoryScope scope(controller.tokenFactory());
  // The reference route: write the tree to its map and let the factory read that map. fromToken
  // has to give the same result directly from the tree.
  const auto fromMap = [&](const IToken& tree) {
    return controller.tokenFactory().fromJson(tree.toJson());
  };

  for (TokenType type : enumValues<TokenType>()) {
    SCOPED_TRACE(std::string(enumName(type)));
    const TokenPtr data = visitTokenClass(
        type, []<class X>(std::type_identity<X>) -> TokenPtr { return std::make_shared<X>(); });
    TokenPtr token = controller.tokenFactory().fromToken(*data);
    EXPECT_EQ(token->type(), type);
    auto* player = dynamic_cast<TokenPlayer*>(token.get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(&player->controller(), &controller);
    EXPECT_EQ(token->toJson(), fromMap(*data)->toJson());
  }

  auto merge = std::make_shared<Mergepdf>("a.pdf", PageOrientation::landscape, 3);
  // A callback is compared as a value further down: both routes must hand on one that equals this
  // one.
  const ScriptValue callback(
      ScriptCallback([](ScriptController&, const ScriptJson&) { return ScriptJson("x"); }));
  merge->options = callback;
  auto page = std::make_shared<Page>();
  page->width = 100.5;
  page->options = "topdown=false";
  auto document = std::make_shared<Document>(TokenList{page, merge}, "out.pdf");
  // Text that looks like a number, and below it text that looks like a JSON map. If one route
  // parsed such strings and the other did not, the final comparison would differ.
  document->subject = "1001";
  document->metadata = "{\"@type\":\"digitaal\"}";
  auto root = std::make_shared<Pdflib>(TokenList{document});
  // Has more decimals than the result keeps. The direct conversion must round as the map route
  // does, giving 28.346457.
  root->gridsize = 28.34645669291339;
  // Set by hand, as no play is running, to show that the conversion neither changes the source's
  // link nor carries it into the new tree.
  page->parent = document.get();

  // Taken before the conversion, so that a change to the source tree would show in the comparison
  // after it.
  const ScriptJson before = root->toJson();
  TokenPtr tree = controller.tokenFactory().fromToken(*root);
  EXPECT_EQ(root->toJson(), before);  // the tree handed in is not touched
  EXPECT_EQ(page->parent, document.get());
  EXPECT_EQ(dynamic_cast<TokenPlayer*>(root->children[0].get()), nullptr);

  TokenPtr read = fromMap(*root);
  EXPECT_EQ(dynamic_cast<PdflibPlayer&>(*tree).gridsize, 28.346457);
  ASSERT_EQ(tree->children.size(), 1u);
  const TokenPtr& playedDocument = tree->children[0];
  EXPECT_NE(dynamic_cast<DocumentPlayer*>(playedDocument.get()), nullptr);
  EXPECT_EQ(playedDocument->parent, nullptr);
  ASSERT_EQ(playedDocument->children.size(), 2u);
  EXPECT_NE(dynamic_cast<PagePlayer*>(playedDocument->children[0].get()), nullptr);
  EXPECT_EQ(playedDocument->children[0]->parent, nullptr);
  auto& playedMerge = dynamic_cast<MergepdfPlayer&>(*playedDocument->children[1]);
  EXPECT_EQ(playedMerge.options, callback);
  EXPECT_EQ(playedMerge.options,
            dynamic_cast<MergepdfPlayer&>(*read->children[0]->children[1]).options);
  // The callbacks have been compared above, so they are taken out of both trees and the map
  // comparison covers the remaining fields.
  playedMerge.options.reset();
  dynamic_cast<MergepdfPlayer&>(*read->children[0]->children[1]).options.reset();
  EXPECT_EQ(tree->toJson(), read->toJson());

  // A tree that holds itself, or an empty child reference, fails as writing
  // its map does.
  auto cyclic = std::make_shared<Page>();
  cyclic->children.push_back(cyclic);
  EXPECT_THAT(
      [&] { controller.tokenFactory().fromToken(*cyclic); },
      ::testing::ThrowsMessage<std::runtime_error>(tokenCycleMessage(enumText(TokenType::Page))));
  EXPECT_THROW(cyclic->toJson(), std::runtime_error);
  // The page owns itself through its own child list. Emptying the list breaks that ring, without
  // which the page would not be freed.
  cyclic->children.clear();
  auto holed = std::make_shared<Page>(TokenList{nullptr});
  EXPECT_THAT([&] { controller.tokenFactory().fromToken(*holed); },
              ::testing::ThrowsMessage<std::invalid_argument>(
                  "A token's children hold an empty token reference"));
  EXPECT_THROW(holed->toJson(), std::invalid_argument);
}

TEST(CleanFilenameTest, NormalisesNamesTakenFromAScript) {
  // A leading part up to "@" goes if a slash follows directly, so "user@host" stays. A name
  // starting with a backslash gets backslashes throughout, and a second one in front if its share
  // ends in "$". Percent codes are decoded, "%41" to "A", unless they are incomplete, not
  // hexadecimal or, like a lone "%C3", not valid UTF-8. A backslash before a punctuation sign is
  // dropped, but the name holding raw non-ASCII bytes comes back unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x@/data/a.pdf", "/data/a.pdf"},
      {"/data/x@/b.pdf", "/data/x@/b.pdf"},
      {"user@host", "user@host"},
      {"\\server\\share$/dir/a.pdf", "\\\\server\\share$\\dir\\a.pdf"},
      {"\\\\server\\share$/a.pdf", "\\\\server\\share$\\a.pdf"},
      {"\\server/dir/a.pdf", "\\server\\dir\\a.pdf"},
      {"a%41b\\,c.pdf", "aAb,c.pdf"},
      {"caf%C3%A9.pdf", "caf\xC3\xA9.pdf"},
      {"a+b.pdf", "a+b.pdf"},
      {"x\\+\\&\\:\\;\\=\\?\\@\\<\\>\\#\\$", "x+&:;=?@<>#$"},
      {"a\\%25b", "a%b"},
      {"a%2", "a%2"},
      {"a%zz.pdf", "a%zz.pdf"},
      {"%C3.pdf", "%C3.pdf"},
      {"\xC3\xA9\\,1.pdf", "\xC3\xA9\\,1.pdf"},
  };
  for (const auto& [name, cleaned] : cases) {
    EXPECT_EQ(TokenPlayer::doCleanFilename(name), cleaned) << name;
    // Asks for the same name again, so an answer that depended on an earlier call would show.
    EXPECT_EQ(TokenPlayer::doCleanFilename(name), cleaned) << name << " asked again";
  }
}

}  // namespace
