#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pkg_core/enum_names.h"

class MyFormParametersProvider;

// The program's command-line options, in the order of its usage text.
enum class Arguments {
  help,
  root,
  tovikWinkelExemplaren,
  tovikExtraBonItems,
  bramwickExtraBonItems
};

template <>
struct EnumNames<Arguments> {
  static constexpr std::string_view type = "Arguments";
  static constexpr std::array<std::string_view, 5> members = {
      "help", "root", "tovikWinkelExemplaren", "tovikExtraBonItems", "bramwickExtraBonItems"};
};

namespace ArgumentsExtension {
// The option's name on the command line: "tovik-winkel-exemplaren".
std::string arg(Arguments argument);
}  // namespace ArgumentsExtension

// A command line the options do not describe; the message says what is wrong.
class CommandLineException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The options found on a command line; a value option given more than once
// keeps its last value.
struct CommandLine {
  bool help = false;
  std::optional<std::string> root;
  std::optional<std::string> tovikWinkelExemplaren;
  std::optional<std::string> tovikExtraBonItems;
  std::optional<std::string> bramwickExtraBonItems;
};

// Reads "--name value", "--name=value", "-r value", "-rvalue" and "-h".
// Throws CommandLineException for an unknown option (also "--no-help"), an
// option without its value, a value given to the flag and any argument that
// is no option.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// One line per option: its abbreviation, its name and its help text.
std::string usageText();

// Something about the command line that the operator is told in the log once
// the window shows.
struct StartupNotice {
  std::string dutch;
  std::string english;
};

// Applies the options to the form parameters: the root (whose settings file
// is read), then each customer spreadsheet, which replaces one taken from
// the settings file and empties its rows. A root that is no folder, or whose
// settings file cannot be read, leaves the form without a root and gives a
// notice.
std::vector<StartupNotice> applyCommandLine(const CommandLine& commandLine,
                                            MyFormParametersProvider& formParameters);

// What the entry does with its arguments before the window: parses them and
// applies them. Answers an exit code when the program must end now: 0 after
// the usage was written to `out` for help, 2 after a bad command line, whose
// message and the usage go to `err`.
std::optional<int> handleCommandLine(const std::vector<std::string>& arguments,
                                     MyFormParametersProvider& formParameters, std::ostream& out,
                                     std::ostream& err, std::vector<StartupNotice>& notices);
