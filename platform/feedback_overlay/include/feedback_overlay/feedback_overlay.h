#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "feedback_overlay/feedback_sketch.h"

namespace feedback_overlay {

// What the operator hands back on sending: the comment as typed and the
// annotated screenshot.
struct Feedback {
  std::string comment;
  std::string png;
};

// The widget as drawn, rendered at `pixelRatio` device pixels per logical
// pixel: an image of its allocated size times the ratio.
Surface captureWidget(GtkWidget* widget, double pixelRatio);

// The overlay's colours, as 0xAARRGGBB (the alpha is ignored): its
// background, the comment field and the buttons, their text, the outlines
// (also around the screenshot), and the Send button with its text.
struct Look {
  uint32_t background = 0xFFFFFFFF;
  uint32_t field = 0xFFFFFFFF;
  uint32_t text = 0xFF1A1C1E;
  uint32_t outline = 0xFF73777F;
  uint32_t accent = 0xFF1565C0;
  uint32_t onAccent = 0xFFFFFFFF;

  // The overlay's own dark look.
  static Look dark();
};

// The overlay's texts: its title, the names of the screenshot and the
// comment field, and the buttons' labels.
struct Words {
  std::string title = "Feedback";
  std::string screenshot = "Screenshot";
  std::string comment = "Comment";
  std::string undo = "Undo";
  std::string clear = "Clear";
  std::string cancel = "Cancel";
  std::string send = "Send";
};

// A window over the given one, opened in drawing mode: a screenshot of that
// window taken at `pixelRatio`, shown scaled to fit, on which the operator
// draws freehand with the pen, a comment field, and Undo, Clear, Cancel and
// Send. Send hands `done` the comment and the screenshot with the strokes;
// Cancel or closing the window hands it nothing. `done` is called once, after
// the window is hidden; the overlay may be destroyed from within it.
class FeedbackOverlay {
 public:
  using Done = std::function<void(std::optional<Feedback>)>;

  FeedbackOverlay(GtkWindow* over, double pixelRatio, const Look& look, Done done,
                  const Words& words = {});
  ~FeedbackOverlay();
  FeedbackOverlay(const FeedbackOverlay&) = delete;
  FeedbackOverlay& operator=(const FeedbackOverlay&) = delete;

  GtkWindow* window() const;
  void present();
  // The screenshot as taken, without the strokes.
  cairo_surface_t* screenshot() const;
  const FeedbackSketch& sketch() const;

 private:
  struct View;
  std::unique_ptr<View> view_;
};

}  // namespace feedback_overlay
