/*
 * Keeps the rows of a label editor apart from the form until they are confirmed. forTile reads the
 * production and header words from a tile's list and copies the form's label table; edits then
 * change just table_ and extraKeys_, until commit writes the result back. A row's word stands in
 * extraKeys_ and its label in table_, under the key keyOf makes of the word, so the two have to be
 * kept in step.
 */
#include "pellmoor/label_editor_model.h"

#include <algorithm>

#include "pellmoor/my_form_parameters_provider.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/verdeling_extension.h"

namespace {

bool contains(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

LabelEditorModel::LabelEditorModel(LabelLookup::Table table, std::string production,
                                   std::vector<std::string> headerWords,
                                   const std::string& tileLabel)
    : table_(std::move(table)),
      production_(std::move(production)),
      headerWords_(std::move(headerWords)) {
  computeExtraKeys();
  const bool hasMain = std::any_of(table_.begin(), table_.end(),
                                   [&](const auto& entry) { return entry.first == production_; });
  // A production without an entry starts with the tile's label, so the table has a main entry once
  // the model is built.
  if (!hasMain) table_.emplace_back(production_, tileLabel);
}

LabelEditorModel LabelEditorModel::forTile(const MyFormParametersProvider& formParameters,
                                           const std::string& tileText) {
  const auto list = formParameters.getFileFromTag(tileText);
  Spreadsheet spreadsheet(list->path());
  spreadsheet.readSync();
  const Sheet sheet = spreadsheet.getFirstSheet();
  // The label is the first line of the tile text; without a line break find gives npos and the
  // whole text is taken.
  return LabelEditorModel(
      formParameters.getLabelLookupTable(), VerdelingExtension::getMediaProductionString(sheet),
      VerdelingExtension::getExtraMetadata(sheet), tileText.substr(0, tileText.find('\n')));
}

// With production "flyer" the key "flyer gold" gives "gold", the +1 skipping one separator. A
// matching key is at least one character longer than the production, so substr stays in range.
// Words without a table entry, such as a blank row, are dropped.
void LabelEditorModel::computeExtraKeys() {
  extraKeys_.clear();
  for (const auto& [key, label] : table_) {
    if (key.starts_with(production_) && key != production_) {
      const std::string word = key.substr(production_.size() + 1);
      if (!contains(extraKeys_, word)) extraKeys_.push_back(word);
    }
  }
}

std::string LabelEditorModel::labelOf(const std::string& key) const {
  const auto entry = std::find_if(table_.begin(), table_.end(),
                                  [&](const auto& pair) { return pair.first == key; });
  return entry == table_.end() ? "" : entry->second;
}

void LabelEditorModel::setEntry(const std::string& key, const std::string& label) {
  const auto entry = std::find_if(table_.begin(), table_.end(),
                                  [&](const auto& pair) { return pair.first == key; });
  if (entry != table_.end()) {
    entry->second = label;
  } else {
    table_.emplace_back(key, label);
  }
}

std::vector<std::string> LabelEditorModel::options() const {
  std::vector<std::string> words;
  for (const std::string& word : headerWords_) {
    if (!contains(extraKeys_, word)) words.push_back(word);
  }
  return words;
}

// A blank row exists in extraKeys_ alone and there is at most one, since rows are told apart by
// their word.
void LabelEditorModel::addRow() {
  if (!contains(extraKeys_, "")) extraKeys_.push_back("");
}

void LabelEditorModel::renameRow(const std::string& word, const std::string& newWord) {
  LabelLookup::Table copy = table_;
  const std::string oldKey = keyOf(word);
  const auto entry = std::find_if(copy.begin(), copy.end(),
                                  [&](const auto& pair) { return pair.first == oldKey; });
  std::string label = newWord;
  if (entry != copy.end()) {
    // The label is copied before the erase, which invalidates entry. A blank row has no entry and
    // takes the new word as its label.
    label = entry->second;
    copy.erase(entry);
  }
  const std::string newKey = keyOf(newWord);
  // An entry already under the new key gives way, so the key stays unique; the renamed entry moves
  // to the end.
  std::erase_if(copy, [&](const auto& pair) { return pair.first == newKey; });
  copy.emplace_back(newKey, label);
  table_ = std::move(copy);
  computeExtraKeys();
  if (onTableReplaced_) onTableReplaced_();
}

void LabelEditorModel::removeRow(const std::string& word) {
  std::erase(extraKeys_, word);
  const std::string key = keyOf(word);
  std::erase_if(table_, [&](const auto& pair) { return pair.first == key; });
}

void LabelEditorModel::commit(MyFormParametersProvider& formParameters,
                              const std::shared_ptr<const File>& list) const {
  LabelLookup::Table kept = table_;
  // A row still without a word has no key of its own; OK leaves it out.
  const std::string keyless = keyOf("");
  std::erase_if(kept,
                [&](const auto& pair) { return pair.second.empty() || pair.first == keyless; });
  // The entry calls also drop the list's cached tile label, which setLabelLookupTable leaves
  // alone. The whole table goes last and replaces what they wrote.
  const std::string label = mainLabel();
  if (label.empty()) {
    formParameters.removeLabelLookupTableEntry(list, production_);
  } else {
    formParameters.setLabelLookupTableEntry(list, production_, label);
  }
  formParameters.setLabelLookupTable(std::move(kept));
}
