#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pellmoor/label_lookup.h"
#include "pkg_core/file_values.h"

class MyFormParametersProvider;

// What the pick-list label editor works on for one distribution list: a
// copy of the customer's label table, the main entry of the list's
// production, and the extra entries "production_word" for words of the
// list's file-column headers. Nothing reaches the form until `commit`.
class LabelEditorModel {
 public:
  LabelEditorModel(LabelLookup::Table table, std::string production,
                   std::vector<std::string> headerWords, const std::string& tileLabel);

  // Reads the list of the tile (its text: label, line break, tag) and
  // starts from the form's current table. Read failures throw.
  static LabelEditorModel forTile(const MyFormParametersProvider& formParameters,
                                  const std::string& tileText);

  const std::string& production() const { return production_; }
  const LabelLookup::Table& table() const { return table_; }
  // The words of the extra entries in table order, and at most one empty
  // word for a row without a word yet.
  const std::vector<std::string>& extraKeys() const { return extraKeys_; }
  const std::vector<std::string>& headerWords() const { return headerWords_; }

  std::string mainLabel() const { return labelOf(production_); }
  void setMainLabel(const std::string& label) { setEntry(production_, label); }
  // The label of the row of `word`; empty when it has no entry.
  std::string rowLabel(const std::string& word) const { return labelOf(keyOf(word)); }
  void setRowLabel(const std::string& word, const std::string& label) {
    setEntry(keyOf(word), label);
  }
  // The header words a row can still take.
  std::vector<std::string> options() const;
  bool canAddRow() const { return extraKeys_.size() < headerWords_.size(); }
  void addRow();
  // The row takes another word, keeping its label (the word itself when it
  // had none), and moves to the end.
  void renameRow(const std::string& word, const std::string& newWord);
  void removeRow(const std::string& word);

  // Called whenever the table is replaced (after a rename).
  void onTableReplaced(std::function<void()> listener) { onTableReplaced_ = std::move(listener); }

  // The OK of the dialog: entries with an empty label, and a label typed in
  // the row that has no word yet, are dropped, and the table becomes the
  // customer's table in the form parameters. An emptied main label removes
  // the main entry, so the list's label follows the built-in rules again;
  // the list's tile label is made anew either way.
  void commit(MyFormParametersProvider& formParameters,
              const std::shared_ptr<const File>& list) const;

 private:
  std::string keyOf(const std::string& word) const { return production_ + "_" + word; }
  std::string labelOf(const std::string& key) const;
  void setEntry(const std::string& key, const std::string& label);
  void computeExtraKeys();

  LabelLookup::Table table_;
  std::string production_;
  std::vector<std::string> headerWords_;
  std::vector<std::string> extraKeys_;
  std::function<void()> onTableReplaced_;
};
