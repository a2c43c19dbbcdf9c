/*
 * Reads the three customer spreadsheets in the background and puts their filtered rows into the
 * form parameters, with log lines for the operator. parse clears the old rows, hands the file path
 * to the background hook and gets the result back on the user-interface thread, where FormParse
 * pads and filters it. The counters, the hooks' events and the form parameters are used on that
 * thread only, so parse must be called there. A result is stored only if the handlers still exist
 * and no later parse of the same sheet was started.
 */
#include "pellmoor/form_parse_handlers.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "pellmoor/my_form_parameters_provider.h"
#include "pkg_core/number_text.h"
#include "pkg_core/utf16.h"
#include "pkg_data_parser/data_parser_exceptions.h"

namespace {

// Searched for as a part of the promotion text, with upper and lower case as written here.
const char* const kShopCopiesPromotion = "Winkelexemplaren Tovik folder";

FormEvent info(std::string text) {
  return {FormEvent::Kind::info, std::move(text)};
}

FormEvent error(std::string text) {
  return {FormEvent::Kind::error, std::move(text)};
}

// Both languages are kept, and the choice is made at the moment a line is written.
struct Wording {
  std::string dutch;
  std::string english;
  std::string in(const PellmoorText& text) const { return text.choose(dutch, english); }
};

// The first prefix goes with the number of rows read, the second with the number left after
// filtering.
struct Report {
  Wording firstPrefix;
  Wording secondPrefix;
  Wording noMatch;
};

const Wording kRows{" rijen", " rows"};
const Wording kRowsFiltered{" rijen (gefilterd)", " rows (filtered)"};
// Must stay above the reports that copy it, because objects in one file are initialized in the
// order of their definition.
const Wording kExtraItemsNoMatch{"Geen overeenkomsten gevonden voor 'Extra bon items'.",
                                 "No matches found for 'Extra bon items'."};

const Report kShopCopies{
    {"Tovik winkel exemplaren uit spreadsheet: ", "Tovik shop copies from spreadsheet: "},
    {"Tovik winkel exemplaren uit spreadsheet: ", "Tovik shop copies from spreadsheet: "},
    {"Geen overeenkomsten gevonden voor 'Winkelexemplaren Tovik folder' in kolom *' "
     "Promotienaam en mechanisme'.",
     "No matches found for 'Winkelexemplaren Tovik folder *' found in column 'Promotienaam en "
     "mechanisme'."}};
const Report kTovikExtraItems{
    {"Tovik extra bon items uit spreadsheet: ", "Tovik extra bon items from spreadsheet: "},
    {"Tovik extra bon items uit spreadsheet: ", "Tovik extra bon items copies from spreadsheet: "},
    kExtraItemsNoMatch};
const Report kBramwickExtraItems{
    {"Bramwick extra bon items uit spreadsheet: ", "Bramwick extra bon items from spreadsheet: "},
    {"Bramwick extra bon items uit spreadsheet: ",
     "Bramwick extra bon items copies from spreadsheet: "},
    kExtraItemsNoMatch};

void reportCounts(std::vector<FormEvent>& lines, const Report& report, const PellmoorText& text,
                  std::size_t parsed, std::size_t kept) {
  // No rows read gives one error line and no counts. If rows were read but none kept, both counts
  // are shown, the second as 0. With 120 read and 45 kept the lines end in "120 rows" and "45 rows
  // (filtered)".
  if (parsed == 0) {
    lines.push_back(error(report.noMatch.in(text)));
    return;
  }
  lines.push_back(info(report.firstPrefix.in(text) + intToText(static_cast<std::int64_t>(parsed)) +
                       kRows.in(text)));
  lines.push_back(info(report.secondPrefix.in(text) + intToText(static_cast<std::int64_t>(kept)) +
                       kRowsFiltered.in(text)));
}

// Pads the shop number and drops no row, so both reported counts are the same here.
template <class Row>
ParsedRows<Row> extraItems(const std::vector<Row>& parsed, const PellmoorText& text,
                           const Report& report) {
  ParsedRows<Row> result;
  for (const Row& row : parsed) {
    result.rows.push_back(
        row.copyWith({.relatienummerWinkel = FormParse::padShopNumber(row.relatienummerWinkel())}));
  }
  reportCounts(result.lines, report, text, parsed.size(), result.rows.size());
  return result;
}

}  // namespace

namespace FormParse {

std::string padShopNumber(const std::string& number) {
  const std::size_t length = utf16Length(number);
  // "1234" becomes "001234", and six or more characters are returned uncut. The test must come
  // before the subtraction, since 6 - length is unsigned and would wrap for longer numbers.
  return length >= 6 ? number : std::string(6 - length, '0') + number;
}

ParsedRows<TovikWinkelExemplarenData> tovikWinkelExemplaren(
    const std::vector<TovikWinkelExemplarenData>& parsed, const PellmoorText& text) {
  ParsedRows<TovikWinkelExemplarenData> result;
  std::set<std::string> shops;
  for (const TovikWinkelExemplarenData& row : parsed) {
    // Padding comes before the duplicate check, so "1234" and "001234" count as the same shop.
    TovikWinkelExemplarenData padded =
        row.copyWith({.klantnummer = padShopNumber(row.klantnummer)});
    if (padded.promotienaamEnMechanisme.find(kShopCopiesPromotion) == std::string::npos) continue;
    // Keeps the first matching row of each shop. The promotion is tested before the insert;
    // otherwise a row of another promotion could claim the shop and its matching row would be
    // dropped.
    if (!shops.insert(padded.klantnummer).second) continue;
    result.rows.push_back(std::move(padded));
  }
  // One dropped row is enough for this warning, whether it had another promotion or repeated a
  // shop.
  if (result.rows.size() != parsed.size()) {
    result.lines.push_back(error("..."));
    result.lines.push_back(
        error(text.choose("Waarschijnlijk verborgen spreadsheet rijen gevonden in winkelexemplaren "
                          "(zorg dat de sheet alleen relevante data bevat).",
                          "Probably found hidden spreadsheet rows in shop copies (make sure the "
                          "sheet only contains relevant data).")));
    result.lines.push_back(error("..."));
  }
  reportCounts(result.lines, kShopCopies, text, parsed.size(), result.rows.size());
  return result;
}

ParsedRows<TovikExtraBonItemsData> tovikExtraBonItems(
    const std::vector<TovikExtraBonItemsData>& parsed, const PellmoorText& text) {
  return extraItems(parsed, text, kTovikExtraItems);
}

ParsedRows<BramwickExtraBonItemsData> bramwickExtraBonItems(
    const std::vector<BramwickExtraBonItemsData>& parsed, const PellmoorText& text) {
  return extraItems(parsed, text, kBramwickExtraItems);
}

}  // namespace FormParse

void ParseBusyCount::begin() {
  // Only the step from 0 to 1 switches the busy state on, so overlapping reads do not signal it
  // again.
  if (running_++ == 0) setBusy_(true);
}

void ParseBusyCount::end() {
  // A surplus end is ignored, which keeps the count from going below zero. The busy state goes off
  // when the last running read ends.
  if (running_ == 0) return;
  if (--running_ == 0) setBusy_(false);
}

// busy_ copies its callback from hooks_ because the parameter has been moved from by then. Members
// are initialized in the order of their declaration, so hooks_ has to be declared before busy_.
FormParseHandlers::FormParseHandlers(MyFormParametersProvider& formParameters, Hooks hooks)
    : formParameters_(formParameters),
      hooks_(std::move(hooks)),
      busy_(hooks_.setBusy),
      alive_(std::make_shared<bool>(true)) {}

// Tells results that are still on their way that the handlers are gone; finishOnUi looks at this
// flag before it uses them.
FormParseHandlers::~FormParseHandlers() {
  *alive_ = false;
}

namespace {

// One sheet's parser, the form parameters' file and rows, and the report.
template <class Row>
struct SheetParse {
  using value_type = Row;
  using Parse = std::vector<Row> (*)(const std::filesystem::path&);
  using Finish = ParsedRows<Row> (*)(const std::vector<Row>&, const PellmoorText&);
  // Runs in the background, so it gets nothing but the path. finish and the two member pointers
  // are used on the user-interface thread.
  Parse parse;
  Finish finish;
  const std::shared_ptr<const File>& (MyFormParametersProvider::*file)() const;
  void (MyFormParametersProvider::*store)(std::vector<Row>);
};

// The spreadsheet's name in the form's log lines.
Wording sheetName(FormParseHandlers::Sheet sheet) {
  switch (sheet) {
    case FormParseHandlers::Sheet::tovikWinkelExemplaren:
      return {"Tovik winkel exemplaren", "Tovik shop copies"};
    case FormParseHandlers::Sheet::tovikExtraBonItems:
      return {"Tovik extra bon items", "Tovik extra bon items"};
    case FormParseHandlers::Sheet::bramwickExtraBonItems:
      break;
  }
  return {"Bramwick extra bon items", "Bramwick extra bon items"};
}

std::string whyNotRead(const std::exception_ptr& failure, const std::filesystem::path& path,
                       const PellmoorText& text) {
  std::error_code unreadable;
  // A missing file is recognized here and not from the exception, so the operator reads it in the
  // chosen language. Other failures show the exception's own text.
  if (!std::filesystem::exists(path, unreadable)) {
    return text.choose("het bestand bestaat niet", "the file does not exist");
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& thrown) {
    return thrown.what();
  } catch (...) {
  }
  return "unknown failure";
}

}  // namespace

void FormParseHandlers::parse(Sheet sheet, std::shared_ptr<const PellmoorText> text) {
  // One generic lambda serves the three sheets; the row type follows from the SheetParse it is
  // given.
  const auto run = [&](auto parser) {
    using Row = typename decltype(parser)::value_type;
    // Each begin is matched by one end, either in the branch without a file or in finishOnUi.
    busy_.begin();
    // Numbers the parses of this sheet. It is raised before the file is looked at, so taking the
    // file away also makes a read that is still running out of date.
    const int generation = ++generation_[static_cast<std::size_t>(sheet)];
    (formParameters_.*parser.store)({});
    const std::shared_ptr<const File> file = (formParameters_.*parser.file)();
    if (!file) {
      busy_.end();
      hooks_.validate();
      return;
    }
    // Everything the background step needs is copied into it; the result
    // comes back to the user-interface thread.
    const std::filesystem::path path = file->path();
    // The flag is held weakly, so a waiting result does not keep it alive after the handlers are
    // destroyed.
    std::weak_ptr<bool> alive = alive_;
    auto finishOnUi = [this, alive, sheet, generation, text, parser, path](
                          std::shared_ptr<std::vector<Row>> rows, std::exception_ptr failure) {
      const auto locked = alive.lock();
      // Must come before the first use of a member, because this may no longer exist. Nothing is
      // reported in that case, not even the end of the busy state.
      if (!locked || !*locked) return;
      // If read 1 comes back after read 2 was started, its number no longer matches and its rows
      // and failure are both dropped.
      const bool current = generation == generation_[static_cast<std::size_t>(sheet)];
      if (current && rows) {
        ParsedRows<Row> result = parser.finish(*rows, *text);
        for (const FormEvent& line : result.lines) hooks_.fire(line);
        (formParameters_.*parser.store)(std::move(result.rows));
      } else if (current && failure) {
        // The job will go without these rows: the operator is told which
        // file and why.
        hooks_.fire(error(sheetName(sheet).in(*text) +
                          text->choose(" spreadsheet niet gelezen: ", " spreadsheet not read: ") +
                          path.string() + ": " + whyNotRead(failure, path, *text)));
        // Rethrown to sort the failure by type: missing sheets and missing or duplicate headers
        // are also sent on as exception events, so that the receiver gets the exception itself.
        try {
          std::rethrow_exception(failure);
        } catch (const MissingSheetsException&) {
          hooks_.fire({FormEvent::Kind::exception, "", failure});
        } catch (const MissingHeadersException&) {
          hooks_.fire({FormEvent::Kind::exception, "", failure});
        } catch (const DuplicateHeadersException&) {
          hooks_.fire({FormEvent::Kind::exception, "", failure});
        } catch (...) {
          // Reported above; the rows stay empty.
        }
      }
      // Runs for outdated results too, since their begin was counted; without it the form would
      // stay busy.
      busy_.end();
      hooks_.validate();
    };
    // onUi is copied into the task, so the background thread does not read hooks_ of an object
    // that may have been destroyed. The captured finishOnUi is merely passed on from here.
    hooks_.inBackground([path, parser, finishOnUi, onUi = hooks_.onUiThread]() mutable {
      std::shared_ptr<std::vector<Row>> rows;
      std::exception_ptr failure;
      // Catches everything, so no exception escapes into the background runner. Afterwards either
      // rows or failure is set, and the exception pointer carries the failure over to the other
      // thread.
      try {
        rows = std::make_shared<std::vector<Row>>(parser.parse(path));
      } catch (...) {
        failure = std::current_exception();
      }
      onUi([finishOnUi, rows, failure] { finishOnUi(rows, failure); });
    });
  };
  // Each case ties the parser, the filter and the file and rows members of one sheet together;
  // they must belong to the same row type or the code does not compile.
  switch (sheet) {
    case Sheet::tovikWinkelExemplaren:
      run(SheetParse<TovikWinkelExemplarenData>{
          &TovikWinkelExemplarenParser::parse, &FormParse::tovikWinkelExemplaren,
          &MyFormParametersProvider::tovikWinkelExemplarenFile,
          &MyFormParametersProvider::setTovikWinkelExemplarenData});
      break;
    case Sheet::tovikExtraBonItems:
      run(SheetParse<TovikExtraBonItemsData>{&TovikExtraBonItemsParser::parse,
                                             &FormParse::tovikExtraBonItems,
                                             &MyFormParametersProvider::tovikExtraBonItemsFile,
                                             &MyFormParametersProvider::setTovikExtraBonItemsData});
      break;
    case Sheet::bramwickExtraBonItems:
      run(SheetParse<BramwickExtraBonItemsData>{
          &BramwickExtraBonItemsParser::parse, &FormParse::bramwickExtraBonItems,
          &MyFormParametersProvider::bramwickExtraBonItemsFile,
          &MyFormParametersProvider::setBramwickExtraBonItemsData});
      break;
  }
}

// Starts the reads without waiting for one another's result. They share the busy count but have
// separate generation numbers, so parsing one sheet again does not discard the others.
void FormParseHandlers::parseAll(const std::shared_ptr<const PellmoorText>& text) {
  parse(Sheet::tovikExtraBonItems, text);
  parse(Sheet::tovikWinkelExemplaren, text);
  parse(Sheet::bramwickExtraBonItems, text);
}
