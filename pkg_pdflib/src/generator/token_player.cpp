/*
 * Plays a tree of tokens depth first: a token's begin hook runs, then its children in order, then
 * its end hook. A child's parent link is set just before it is played and cleared afterwards. A
 * controller must be bound once before a player asks for it. The last part turns file names in
 * percent-coded or escaped form into plain ones and keeps the results per thread.
 */
#include "pkg_pdflib/generator/token_player.h"

#include <array>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "pkg_core/string_extension.h"
#include "pkg_pdflib_tokens/script_errors.h"

void TokenPlayer::doPlay() {
  onBegin();
  IToken& self = token();
  // Counted after onBegin, so children added there are played too. The check in the loop keeps a
  // list that shrank later from being read past its end.
  const std::size_t count = self.children.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (self.children.size() != count) {
      throw std::logic_error("A token's children changed while they were played");
    }
    playChild(self.children[i].get());
  }
  onEnd();
}

void TokenPlayer::playChild(IToken* child) {
  if (child == nullptr) throw ScriptTypeError("A token's children hold an empty token reference");
  child->parent = &token();
  auto* player = dynamic_cast<TokenPlayer*>(child);
  if (player == nullptr) {
    throw ScriptTypeError("A " + std::string(enumName(child->type())) +
                          " token that is not in the player form cannot be played");
  }
  player->doPlay();
  child->parent = nullptr;
}

ScriptController& TokenPlayer::controller() const {
  if (controller_ == nullptr)
    throw std::logic_error("Field 'controller' has not been initialized.");
  return *controller_;
}

// The controller is kept by address and not owned, so it must outlive its use here. Binding twice
// throws, even with the same controller.
void TokenPlayer::bindController(ScriptController& controller) {
  if (controller_ != nullptr) {
    throw std::logic_error("Field 'controller' has already been initialized.");
  }
  controller_ = &controller;
}

namespace {

// Answers 0 to 15, or -1 for other characters, which makes percentDecoded give up.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values above U+10FFFF).
bool isUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length;
    char32_t value;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Indexed by sequence length: the smallest value that needs that many bytes. The bytes C0 AF
    // give 0x2F, which is below 0x80, so this overlong slash is refused.
    static constexpr std::array<char32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// A URI component percent-decoded as UTF-8 ("+" stays "+"); none when the
// text holds a character outside ASCII, a "%" without two hexadecimal digits,
// or bytes that are no UTF-8.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) > 127) return std::nullopt;
    if (c != '%') {
      bytes += c;
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (!isUtf8(bytes)) return std::nullopt;
  return bytes;
}

std::map<std::string, std::string>& cleanFilenames() {
  thread_local std::map<std::string, std::string> names;
  return names;
}

}  // namespace

std::string TokenPlayer::doCleanFilename(const std::string& name) {
  auto& cache = cleanFilenames();
  if (auto found = cache.find(name); found != cache.end()) return found->second;

  std::string text = name;
  const auto at = name.find('@');
  if (at != std::string::npos) {
    const auto position = [&](char c) {
      const auto index = name.find(c);
      return index == std::string::npos ? std::ptrdiff_t{-1} : static_cast<std::ptrdiff_t>(index);
    };
    if (static_cast<std::ptrdiff_t>(at) < std::max(position('\\'), position('/'))) {
      text = name.substr(at + 1);
    }
  }
  if (text.starts_with('\\')) text = StringExtension::replaceAll(text, "/", "\\");
  // A single leading backslash is doubled when the text holds a '$': "\srv\c$\f" becomes
  // "\\srv\c$\f".
  if (text.starts_with('\\') && text.find('$') != std::string::npos && !text.starts_with("\\\\")) {
    text.insert(0, "\\");
  }

  std::optional<std::string> decoded = percentDecoded(text);
  // A text that cannot be decoded is answered with its escapes still in place, and is not cached.
  if (!decoded) return text;

  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> escapes{{
      {"\\+", "+"},
      {"\\%", "%"},
      {"\\&", "&"},
      {"\\,", ","},
      {"\\:", ":"},
      {"\\;", ";"},
      {"\\=", "="},
      {"\\?", "?"},
      {"\\@", "@"},
      {"\\<", "<"},
      {"\\>", ">"},
      {"\\#", "#"},
      {"\\$", "$"},
  }};
  std::string result = std::move(*decoded);
  // Must follow the decoding, so that percent-coded escapes are caught as well: "%5C%23" is first
  // "\#" and then "#".
  for (const auto& [escape, character] : escapes) {
    result = StringExtension::replaceAll(result, escape, character);
  }
  cache.emplace(name, result);
  return result;
}
