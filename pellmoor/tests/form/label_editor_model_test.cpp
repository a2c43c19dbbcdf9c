/*
 * Checks the model behind the label editor: how it splits a label table into a main label and
 * extra rows for one production, how row edits rewrite that table, and what a commit writes back
 * to the form. A key is the production alone, as in "digitaal", or production, underscore and
 * word, as in "digitaal_kaart". The first tests feed tables in directly. The later ones build the
 * model from a form and a tile text, edit it and commit it; without the commit the form keeps its
 * table.
 */
#include "pellmoor/label_editor_model.h"

#include <gtest/gtest.h>

#include "../test_folder.h"
#include "pellmoor/my_form_parameters_provider.h"

namespace {

using Table = LabelLookup::Table;

// The rows come in table order, kaart before folder, and not in the order of the header words. Two
// of the three words are in use, so poster alone is left to choose and one more row can be added.
// The "offset" entry belongs to another production and gives no row.
TEST(LabelEditorModel, extraKeysComeFromEntriesOfTheProduction) {
  const LabelEditorModel model(
      {{"offset", "O"}, {"digitaal_kaart", "K"}, {"digitaal", "D"}, {"digitaal_folder", "F"}},
      "digitaal", {"folder", "kaart", "poster"}, "tile");
  EXPECT_EQ(model.extraKeys(), (std::vector<std::string>{"kaart", "folder"}));
  EXPECT_EQ(model.mainLabel(), "D");
  EXPECT_EQ(model.options(), (std::vector<std::string>{"poster"}));
  EXPECT_TRUE(model.canAddRow());
}

TEST(LabelEditorModel, missingMainEntryStartsWithTheTileLabel) {
  const LabelEditorModel model({{"offset", "O"}}, "digitaal", {}, "Folder A5");
  EXPECT_EQ(model.mainLabel(), "Folder A5");
  // Without header words there is no word to choose, so no row can be added.
  EXPECT_FALSE(model.canAddRow());
}

TEST(LabelEditorModel, rowOperations) {
  LabelEditorModel model({{"digitaal", "D"}, {"digitaal_kaart", "K"}, {"digitaal_folder", "F"}},
                         "digitaal", {"folder", "kaart", "poster"}, "tile");
  int replaced = 0;
  model.onTableReplaced([&] { ++replaced; });

  // Renaming keeps the label and moves the row to the end.
  model.renameRow("kaart", "poster");
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(model.extraKeys(), (std::vector<std::string>{"folder", "poster"}));
  EXPECT_EQ(model.rowLabel("poster"), "K");
  EXPECT_EQ(model.rowLabel("kaart"), "");

  // A new row: at most one empty row; a word chosen without a typed label
  // labels itself, a typed label is carried over.
  model.addRow();
  // The second call changes nothing while the first new row still lacks its word. The word kaart
  // is free at this point, so it is the empty row that makes canAddRow false.
  model.addRow();
  EXPECT_EQ(model.extraKeys(), (std::vector<std::string>{"folder", "poster", ""}));
  EXPECT_FALSE(model.canAddRow());
  model.renameRow("", "kaart");
  EXPECT_EQ(model.rowLabel("kaart"), "kaart");
  model.removeRow("kaart");
  model.addRow();
  model.setRowLabel("", "Getypt");
  model.renameRow("", "kaart");
  EXPECT_EQ(model.rowLabel("kaart"), "Getypt");

  model.removeRow("folder");
  EXPECT_EQ(model.extraKeys(), (std::vector<std::string>{"poster", "kaart"}));
  EXPECT_EQ(model.table(),
            (Table{{"digitaal", "D"}, {"digitaal_poster", "K"}, {"digitaal_kaart", "Getypt"}}));
}

class LabelEditorCommit : public ::testing::Test {
 protected:
  // Both lists are written before the root is set, because files() is indexed right after it. They
  // share the production digitaal, so the tests can see whether an edit meant for one also reaches
  // the other.
  void SetUp() override {
    project.write("a_digitaal_verdeling.tsv",
                  "\t\t\t@path+out\tpdf\n@vokId\t@vokLink\t@vokDescription\t@file+DZ+digitaal\t"
                  "folder_A5.pdf\tkaart.pdf\n3101\tx\tShop\tSTACK_3101.pdf\t2\t1\n");
    project.write("b_digitaal_verdeling.tsv",
                  "\t\t\t@path+out\tpdf\n@vokId\t@vokLink\t@vokDescription\t@file+DZ+digitaal\t"
                  "folder.pdf\n3101\tx\tShop\tSTACK_3101.pdf\t2\n");
    form.setProjectRoot(std::make_shared<const Directory>(project.path().string()));
    list = form.files()[0];
    other = form.files()[1];
    otherLabel = form.getLabelFromFile(other);
    // The tile's text is the label, a line break and the tag; forTile is given this text and not
    // the file.
    tile = form.getLabelFromFile(list) + "\n" + form.getTagFromFile(*list);
  }
  TestFolder project;
  MyFormParametersProvider form{std::nullopt};
  MyFormParametersProvider::FilePtr list;
  MyFormParametersProvider::FilePtr other;
  std::string otherLabel;
  std::string tile;
};

TEST_F(LabelEditorCommit, okStoresTheTableAndRelabelsOnlyTheEditedList) {
  LabelEditorModel model = LabelEditorModel::forTile(form, tile);
  EXPECT_EQ(model.production(), "digitaal");
  // The columns folder_A5.pdf and kaart.pdf are split at underscore and dot, pdf is kept once, and
  // the words come sorted.
  EXPECT_EQ(model.headerWords(), (std::vector<std::string>{"A5", "folder", "kaart", "pdf"}));
  model.setMainLabel("Lentefolder");
  model.addRow();
  model.renameRow("", "kaart");
  model.commit(form, list);

  EXPECT_EQ(form.getLabelFromFile(list), "Lentefolder");
  EXPECT_EQ(form.getLabelFromFile(other), otherLabel);
  const Table& table = form.getLabelLookupTable();
  EXPECT_NE(std::find(table.begin(), table.end(),
                      std::pair<std::string, std::string>("digitaal_kaart", "kaart")),
            table.end());
}

TEST_F(LabelEditorCommit, cancelLeavesTheFormUntouched) {
  // This has to be a copy: a reference would compare the form's table with itself.
  const Table before = form.getLabelLookupTable();
  LabelEditorModel model = LabelEditorModel::forTile(form, tile);
  model.setMainLabel("Changed");
  EXPECT_EQ(form.getLabelLookupTable(), before);
}

TEST_F(LabelEditorCommit, okWithEmptiedLabelsRemovesThoseEntries) {
  // Entered before the model is built, so that the model starts with a kaart row that can be
  // emptied.
  form.setLabelLookupTableEntry(list, "digitaal_kaart", "K");
  LabelEditorModel model = LabelEditorModel::forTile(form, tile);
  model.setMainLabel("");
  model.setRowLabel("kaart", "");
  model.commit(form, list);

  const Table& table = form.getLabelLookupTable();
  for (const auto& [key, label] : table) {
    EXPECT_NE(key, "digitaal");
    EXPECT_NE(key, "digitaal_kaart");
  }
  // The label follows the built-in rules again, and a tile is still shown.
  EXPECT_FALSE(form.getLabelFromFile(list).empty());
}

TEST_F(LabelEditorCommit, okIgnoresARowThatHasNoWordYet) {
  LabelEditorModel model = LabelEditorModel::forTile(form, tile);
  model.setMainLabel("Lentefolder");
  model.addRow();
  model.setRowLabel("", "Zonder sleutel");
  model.commit(form, list);

  // Stored under the bare "digitaal_" it would be the longest key matching
  // every product of the list and take over all its labels.
  for (const auto& [key, label] : form.getLabelLookupTable()) {
    EXPECT_NE(key, "digitaal_") << label;
    EXPECT_NE(label, "Zonder sleutel") << key;
  }
  EXPECT_EQ(form.getLabelFromFile(list), "Lentefolder");
}

}  // namespace
