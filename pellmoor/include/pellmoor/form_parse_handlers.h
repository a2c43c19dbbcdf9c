#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pellmoor/customer_records.h"
#include "pellmoor/pellmoor_text.h"

class MyFormParametersProvider;

// A line the form sends to the runner's log, or a failure it shows with a
// headline.
struct FormEvent {
  enum class Kind { info, error, exception };
  Kind kind;
  std::string text;
  std::exception_ptr exception = nullptr;
};

// The result of one customer spreadsheet parse, made ready for the form:
// shop numbers padded to six digits, the shop copies filtered to the Tovik
// folder promotion and to one row per shop, and the log lines that report it.
template <class Row>
struct ParsedRows {
  std::vector<Row> rows;
  std::vector<FormEvent> lines;
};

namespace FormParse {
// "123" becomes "000123"; longer numbers stay as they are.
std::string padShopNumber(const std::string& number);
ParsedRows<TovikWinkelExemplarenData> tovikWinkelExemplaren(
    const std::vector<TovikWinkelExemplarenData>& parsed, const PellmoorText& text);
ParsedRows<TovikExtraBonItemsData> tovikExtraBonItems(
    const std::vector<TovikExtraBonItemsData>& parsed, const PellmoorText& text);
ParsedRows<BramwickExtraBonItemsData> bramwickExtraBonItems(
    const std::vector<BramwickExtraBonItemsData>& parsed, const PellmoorText& text);
}  // namespace FormParse

// The form's busy flag while customer spreadsheets are read: on from the
// start of the first running parse until the last running one has ended.
class ParseBusyCount {
 public:
  explicit ParseBusyCount(std::function<void(bool busy)> setBusy) : setBusy_(std::move(setBusy)) {}
  void begin();
  void end();
  int running() const { return running_; }

 private:
  std::function<void(bool)> setBusy_;
  int running_ = 0;
};

// The three parse handlers of the form. Each empties its rows, reads its
// spreadsheet away from the user-interface thread, and back on it stores
// the rows, reports them and validates. A parse that a newer parse of the
// same spreadsheet has overtaken stores nothing. A parse that fails leaves
// the rows empty and sends an error line naming the file and the reason;
// parser exceptions about sheets and headers are then also shown as
// exceptions.
class FormParseHandlers {
 public:
  enum class Sheet { tovikWinkelExemplaren, tovikExtraBonItems, bramwickExtraBonItems };

  struct Hooks {
    // Runs work away from the user-interface thread.
    std::function<void(std::function<void()>)> inBackground;
    // Queues work on the user-interface thread.
    std::function<void(std::function<void()>)> onUiThread;
    std::function<void(bool busy)> setBusy;
    std::function<void(const FormEvent&)> fire;
    std::function<void()> validate;
  };

  FormParseHandlers(MyFormParametersProvider& formParameters, Hooks hooks);
  ~FormParseHandlers();
  FormParseHandlers(const FormParseHandlers&) = delete;
  FormParseHandlers& operator=(const FormParseHandlers&) = delete;

  // Parses the sheet's file as the form parameters hold it now (a sheet
  // without a file only has its rows emptied).
  void parse(Sheet sheet, std::shared_ptr<const PellmoorText> text);
  // The on-init order: the Tovik extra items, the shop copies, the Bramwick
  // extra items.
  void parseAll(const std::shared_ptr<const PellmoorText>& text);
  int running() const { return busy_.running(); }

 private:
  MyFormParametersProvider& formParameters_;
  Hooks hooks_;
  ParseBusyCount busy_;
  std::array<int, 3> generation_{};
  // Cleared when the handlers end, so that late results are dropped.
  std::shared_ptr<bool> alive_;
};
