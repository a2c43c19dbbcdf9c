/*
 * Reads the program's arguments and puts the outcome into the form parameters. handleCommandLine
 * is the entry: it parses everything first and applies the options only if parsing succeeded and
 * no help was asked for. The table kOptions drives the lookup, the check for a value and the usage
 * text alike, while store puts each parsed value into its CommandLine field. Problems with the
 * project root do not stop the start but come back as notices.
 */
#include "pellmoor/command_line.h"

#include <filesystem>
#include <memory>
#include <ostream>

#include "pellmoor/my_form_parameters_provider.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/string_extension.h"

namespace {

struct OptionSpec {
  Arguments argument;
  char abbreviation;  // 0: none
  bool takesValue;
  const char* help;
};

// The order here is the order in the usage text. A new argument needs an entry here, with the
// array size raised, and a case in store.
constexpr std::array<OptionSpec, 5> kOptions = {{
    {Arguments::help, 'h', false, ""},
    {Arguments::root, 'r', true, "Project root folder"},
    {Arguments::tovikWinkelExemplaren, 0, true, "Tovik winkel exemplaren spreadsheet file"},
    {Arguments::tovikExtraBonItems, 0, true, "Tovik extra bon items spreadsheet file"},
    {Arguments::bramwickExtraBonItems, 0, true, "Bramwick extra bon items spreadsheet file"},
}};

// The names are derived from the enumerators, so renaming an enumerator changes what the user has
// to type.
const OptionSpec* byName(const std::string& name) {
  for (const OptionSpec& option : kOptions) {
    if (ArgumentsExtension::arg(option.argument) == name) return &option;
  }
  return nullptr;
}

const OptionSpec* byAbbreviation(char letter) {
  for (const OptionSpec& option : kOptions) {
    // The check for 0 keeps options without an abbreviation from matching a zero character.
    if (option.abbreviation != 0 && option.abbreviation == letter) return &option;
  }
  return nullptr;
}

// When an option is given twice the later value overwrites the earlier one. The value is ignored
// for the help flag.
void store(CommandLine& commandLine, Arguments argument, const std::string& value) {
  switch (argument) {
    case Arguments::help:
      commandLine.help = true;
      break;
    case Arguments::root:
      commandLine.root = value;
      break;
    case Arguments::tovikWinkelExemplaren:
      commandLine.tovikWinkelExemplaren = value;
      break;
    case Arguments::tovikExtraBonItems:
      commandLine.tovikExtraBonItems = value;
      break;
    case Arguments::bramwickExtraBonItems:
      commandLine.bramwickExtraBonItems = value;
      break;
  }
}

std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

namespace ArgumentsExtension {
std::string arg(Arguments argument) {
  // The enumerator tovikWinkelExemplaren becomes "tovik-winkel-exemplaren".
  return StringExtension::camelCaseToDashCase(enumName(argument));
}
}  // namespace ArgumentsExtension

// Accepts "--root=x", "--root x", "-rx" and "-r x". Throws CommandLineException at the first
// argument it cannot use, so a result is returned only when the whole list was understood.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const OptionSpec* option = nullptr;
    std::optional<std::string> attached;
    // A bare "--" or "-" fits neither this branch nor the next and is reported as unexpected.
    if (argument.starts_with("--") && argument.size() > 2) {
      std::string name = argument.substr(2);
      // Splits at the first equals sign, so "--root=a=b" gives the value "a=b". "--root=" gives an
      // empty value, which still counts as given.
      if (const auto equals = name.find('='); equals != std::string::npos) {
        attached = name.substr(equals + 1);
        name.resize(equals);
      }
      option = byName(name);
      if (!option) {
        // "--no-help" gets its own message because the part after "no-" is a known option.
        if (name.starts_with("no-") && byName(name.substr(3))) {
          throw CommandLineException("Cannot negate option " + inQuotes(name.substr(3)) + ".");
        }
        throw CommandLineException("Could not find an option named " + inQuotes(name) + ".");
      }
    } else if (argument.size() > 1 && argument[0] == '-' && argument[1] != '-') {
      option = byAbbreviation(argument[1]);
      if (!option) {
        throw CommandLineException("Could not find an option or flag " +
                                   inQuotes(std::string("-") + argument[1]) + ".");
      }
      // The rest of the argument is a value and not a row of further letters: "-hr" fails because
      // help takes no value.
      if (argument.size() > 2) attached = argument.substr(2);
    } else {
      throw CommandLineException("Unexpected argument " + inQuotes(argument) + ".");
    }
    const std::string name = ArgumentsExtension::arg(option->argument);
    if (!option->takesValue) {
      if (attached) {
        throw CommandLineException("Flag " + inQuotes(name) + " does not take a value.");
      }
      store(commandLine, option->argument, "");
      continue;
    }
    if (!attached) {
      if (i + 1 >= arguments.size()) {
        throw CommandLineException("Missing argument for " + inQuotes(name) + ".");
      }
      // The next argument is taken as it is, even if it starts with a dash, and the increment
      // keeps the loop from reading it again as an option.
      attached = arguments[++i];
    }
    store(commandLine, option->argument, *attached);
  }
  return commandLine;
}

std::string usageText() {
  std::string usage;
  for (const OptionSpec& option : kOptions) {
    std::string line = option.abbreviation != 0 ? std::string("-") + option.abbreviation + ", "
                                                : std::string("    ");
    line += "--" + ArgumentsExtension::arg(option.argument);
    if (*option.help != '\0') {
      // Help texts start at column 34: "-r, --root" is 10 characters long and gets 24 spaces. A
      // longer option still gets one space.
      line.append(line.size() < 34 ? 34 - line.size() : 1, ' ');
      line += option.help;
    }
    if (!usage.empty()) usage += "\n";
    usage += line;
  }
  return usage;
}

std::vector<StartupNotice> applyCommandLine(const CommandLine& commandLine,
                                            MyFormParametersProvider& formParameters) {
  std::vector<StartupNotice> notices;
  if (commandLine.root) {
    const std::string& root = *commandLine.root;
    std::error_code error;
    // The overload with an error code returns false for a path that cannot be examined, so that
    // case gives the same notice and no exception.
    if (!std::filesystem::is_directory(root, error)) {
      notices.push_back(
          {"Project basis is geen folder: " + root, "The project root is no folder: " + root});
    } else {
      try {
        // The job and everything it derives from the root's path see one
        // absolute path, whatever the current folder is later.
        formParameters.setProjectRoot(
            std::make_shared<const Directory>(DirectoryExtension::resolvedPath(Directory(root))));
      } catch (const std::exception& failure) {
        // The settings file is damaged: the form starts without a root.
        notices.push_back(
            {"Instellingen van de project basis niet gelezen: " + std::string(failure.what()),
             "The project root's settings could not be read: " + std::string(failure.what())});
      }
    }
  }
  // The paths are not checked here; a file that does not exist is reported when its sheet is
  // parsed.
  const auto file = [](const std::string& path) { return std::make_shared<const File>(path); };
  if (commandLine.tovikWinkelExemplaren) {
    formParameters.setTovikWinkelExemplarenFile(file(*commandLine.tovikWinkelExemplaren));
    // The rows are emptied along with the change of file, so that rows of an earlier file do not
    // stand beside the new path.
    formParameters.setTovikWinkelExemplarenData({});
  }
  if (commandLine.tovikExtraBonItems) {
    formParameters.setTovikExtraBonItemsFile(file(*commandLine.tovikExtraBonItems));
    formParameters.setTovikExtraBonItemsData({});
  }
  if (commandLine.bramwickExtraBonItems) {
    formParameters.setBramwickExtraBonItemsFile(file(*commandLine.bramwickExtraBonItems));
    formParameters.setBramwickExtraBonItemsData({});
  }
  return notices;
}

// A returned number is the exit code and means that the program should stop: 2 for wrong
// arguments, 0 after help. An empty result means that the form can start, and only then is notices
// filled.
std::optional<int> handleCommandLine(const std::vector<std::string>& arguments,
                                     MyFormParametersProvider& formParameters, std::ostream& out,
                                     std::ostream& err, std::vector<StartupNotice>& notices) {
  CommandLine commandLine;
  try {
    commandLine = parseCommandLine(arguments);
  } catch (const CommandLineException& failure) {
    err << failure.what() << "\n\n" << usageText() << "\n";
    return 2;
  }
  if (commandLine.help) {
    out << usageText() << "\n";
    return 0;
  }
  notices = applyCommandLine(commandLine, formParameters);
  return std::nullopt;
}
