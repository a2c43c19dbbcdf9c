#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pkg_dark_mode/kiv_dark_mode_model.h"
#include "pkg_themes/kiv_theme_model.h"

// How long a switch between the light and the dark theme takes.
inline constexpr std::chrono::milliseconds kKivThemeChangeDuration{200};

// Keeps the screen's style sheet in step with the theme mode: hands `apply`
// the style sheet of the theme model's light or dark theme at once, and again
// whenever the dark-mode model switches. A switch is applied after the
// notification, from the task queue (never inside it), and only when the
// sheet differs from the one applied last. The "system" mode follows
// `systemPrefersDark`.
//
// Given the screen's frames, a switch is animated: from the next frame on,
// every frame applies the theme that lies, linearly in time, between the one
// shown when the switch came and the new one, until after
// `kKivThemeChangeDuration` the new theme itself is applied and the frames
// stop. A switch during a change starts from the colours then shown. Without
// frames (or when the screen has none to give) the new theme is applied at
// once.
//
// The sheet is itself observable: once a new sheet is applied it tells its
// listeners, so parts that draw with the theme's colours redraw with the new
// ones. `current` holds the theme shown (during a change the one in between),
// to be provided as the screens' KivThemeData.
class KivThemeStyleSheet : public KivChangeNotifier {
 public:
  using Apply = std::function<void(const std::string& css)>;
  // The rules of the screens built on the kit, in a theme's colours; they
  // follow the theme's own rules in the sheet.
  using ScreenRules = std::function<std::string(const KivThemeData& theme)>;

  // A running series of frame callbacks; destroying it stops them.
  class Ticks {
   public:
    virtual ~Ticks() = default;
  };
  // Calls `tick` with the time of each frame, from the next frame on, for as
  // long as it returns true; null when there are no frames to give.
  using Tick = std::function<bool(std::chrono::microseconds frameTime)>;
  using Frames = std::function<std::unique_ptr<Ticks>(Tick tick)>;

  KivThemeStyleSheet(const KivThemeModel& themes, KivDarkModeModel& darkMode,
                     std::function<bool()> systemPrefersDark, Apply apply,
                     ScreenRules screenRules = {}, Frames frames = {});
  ~KivThemeStyleSheet() override;
  KivThemeStyleSheet(const KivThemeStyleSheet&) = delete;
  KivThemeStyleSheet& operator=(const KivThemeStyleSheet&) = delete;

  // The theme of the current mode (during a change, the one it goes to).
  const KivThemeData& theme() const;
  // The theme last applied; the same object for the sheet's whole life.
  std::shared_ptr<KivThemeData> current() const { return current_; }
  // Expires when the sheet is gone (for listeners that may outlive it).
  std::weak_ptr<bool> lifetime() const { return alive_; }

 private:
  void update();
  bool step(std::chrono::microseconds frameTime);
  void show(const KivThemeData& theme);

  const KivThemeModel& themes_;
  KivDarkModeModel& darkMode_;
  std::function<bool()> systemPrefersDark_;
  Apply apply_;
  ScreenRules screenRules_;
  Frames frames_;
  const KivThemeData* target_ = nullptr;
  KivThemeData from_;
  std::optional<std::chrono::microseconds> changeStart_;
  std::unique_ptr<Ticks> ticks_;
  std::string applied_;
  std::shared_ptr<KivThemeData> current_ = std::make_shared<KivThemeData>();
  KivChangeNotifier::ListenerId listener_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
