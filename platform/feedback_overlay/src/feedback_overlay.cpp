/*
 * Opens a modal window with a picture of its parent, on which the operator draws and comments, and
 * passes the result to a callback. Pointer positions become screenshot pixels through the same
 * fit() that onDraw paints with, so strokes land under the pointer. Send copies the screenshot
 * with its strokes, encodes the copy on a worker thread and comes back to the GTK loop through an
 * idle callback. Send, Cancel and closing all end in finish(), which calls back at most once. The
 * worker touches no widget: it has its own image and an Encoding record.
 */
#include "feedback_overlay/feedback_overlay.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace feedback_overlay {

namespace {

// The pen's width in logical pixels of the window the screenshot shows.
constexpr double kPenWidth = 4;
// The room around the screenshot on the canvas, in pixels.
constexpr double kMargin = 4;

// "#RRGGBB" of a colour, for the style sheet.
std::string cssColour(uint32_t argb) {
  // Six digits, from bits 23 down to 0, so the alpha never reaches the text: 0xFF1565C0 gives 1 at
  // shift 20, 5 at shift 16, and ends as "#1565C0".
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (int shift = 20; shift >= 0; shift -= 4) text += kDigits[(argb >> shift) & 0xF];
  return text;
}

// Cairo takes channels as fractions from 0 to 1; the alpha is dropped and the colour is opaque.
void setSourceColour(cairo_t* cairo, uint32_t argb) {
  cairo_set_source_rgb(cairo, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                       (argb & 0xFF) / 255.0);
}

// Buttons clear the theme's background image, which would otherwise cover their colour. Hovering
// lays the text colour over the button at 8 percent, which darkens a light look and lightens a
// dark one. The suggested-action rule is more specific than the plain button rule, so it wins for
// Send.
std::string styleSheet(const Look& look) {
  const std::string background = cssColour(look.background);
  const std::string field = cssColour(look.field);
  const std::string text = cssColour(look.text);
  const std::string outline = cssColour(look.outline);
  const std::string accent = cssColour(look.accent);
  return "window { background-color: " + background + "; color: " + text +
         "; }\n"
         "textview, textview text { background-color: " +
         field + "; color: " + text +
         "; }\n"
         "scrolledwindow { border: 1px solid " +
         outline +
         "; border-radius: 4px; }\n"
         "button { background-image: none; background-color: " +
         field + "; color: " + text + "; border: 1px solid " + outline +
         "; box-shadow: none; text-shadow: none; -gtk-icon-shadow: none; }\n"
         "button:hover { background-image: image(alpha(" +
         text +
         ", 0.08)); }\n"
         "button.suggested-action { background-color: " +
         accent + "; color: " + cssColour(look.onAccent) + "; border-color: " + accent + "; }\n";
}

// The overlay's style sheet on each of its parts: a style provider applies
// only to the widget it is added to.
void applyStyle(GtkWidget* widget, GtkStyleProvider* style) {
  // One step above the usual application priority, so these rules win over providers the
  // application adds at that level.
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget), style,
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  if (GTK_IS_CONTAINER(widget)) {
    // Unlike gtk_container_foreach, this also visits internal children such as scrollbars. Only
    // widgets that exist now are reached, so the tree must be complete before the call.
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer style) { applyStyle(child, GTK_STYLE_PROVIDER(style)); },
        style);
  }
}

GtkWidget* namedButton(const std::string& label) {
  GtkWidget* button = gtk_button_new_with_label(label.c_str());
  atk_object_set_name(gtk_widget_get_accessible(button), label.c_str());
  return button;
}

}  // namespace

// The accent is light here, so the text on it is dark, the reverse of the default look.
Look Look::dark() {
  return {.background = 0xFF1E1F22,
          .field = 0xFF2B2D31,
          .text = 0xFFE3E3E6,
          .outline = 0xFF8D9199,
          .accent = 0xFF9ECAFF,
          .onAccent = 0xFF003258};
}

Surface captureWidget(GtkWidget* widget, double pixelRatio) {
  // A change just made (a new theme, a rebuilt part) is laid out before it
  // is drawn: GTK draws no widget that still waits for its size.
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (GTK_IS_CONTAINER(toplevel)) gtk_container_check_resize(GTK_CONTAINER(toplevel));
  // At least one pixel, so a widget without a size still gives an image. Rounding up below keeps a
  // partly covered last column: a width of 517 at a ratio of 1.5 is 775.5, so 776 pixels.
  const int width = std::max(1, gtk_widget_get_allocated_width(widget));
  const int height = std::max(1, gtk_widget_get_allocated_height(widget));
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                           static_cast<int>(std::ceil(width * pixelRatio)),
                                           static_cast<int>(std::ceil(height * pixelRatio))));
  cairo_t* cairo = cairo_create(image.get());
  // Scaling the context, not a finished picture, makes the widget draw its text and lines at the
  // full resolution.
  cairo_scale(cairo, pixelRatio, pixelRatio);
  gtk_widget_draw(widget, cairo);
  cairo_destroy(cairo);
  cairo_surface_flush(image.get());
  return image;
}

struct FeedbackOverlay::View {
  // The sketch lives in screenshot pixels, so the pen width is multiplied by the ratio: at 3, its
  // 4 logical pixels become 12.
  View(GtkWindow* over, double pixelRatio, const Look& look, Done done, const Words& words)
      : screenshot(captureWidget(GTK_WIDGET(over), pixelRatio)),
        outline(look.outline),
        sketch(Pen{.width = kPenWidth * pixelRatio}),
        done(std::move(done)) {
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // This reference keeps `window` a valid object until ~View, even when GTK destroys the window
    // along with its parent.
    g_object_ref_sink(window);
    gtk_window_set_title(GTK_WINDOW(window), words.title.c_str());
    gtk_window_set_transient_for(GTK_WINDOW(window), over);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER_ON_PARENT);
    // As large as the parent, but no smaller than 480 by 360: a parent of 320 by 200 gets that
    // minimum.
    gtk_window_set_default_size(GTK_WINDOW(window),
                                std::max(480, gtk_widget_get_allocated_width(GTK_WIDGET(over))),
                                std::max(360, gtk_widget_get_allocated_height(GTK_WIDGET(over))));

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(column), 10);
    gtk_container_add(GTK_CONTAINER(window), column);
    // Disabling this one box disables canvas, comment and buttons together, while the window
    // itself can still be closed.
    controls = column;

    canvas = gtk_drawing_area_new();
    atk_object_set_name(gtk_widget_get_accessible(canvas), words.screenshot.c_str());
    atk_object_set_role(gtk_widget_get_accessible(canvas), ATK_ROLE_CANVAS);
    // A drawing area receives no button or motion events unless asked to; motion is wanted only
    // while the primary button is held.
    gtk_widget_add_events(
        canvas, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK);
    gtk_widget_set_vexpand(canvas, TRUE);
    gtk_widget_set_hexpand(canvas, TRUE);
    gtk_box_pack_start(GTK_BOX(column), canvas, TRUE, TRUE, 0);

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_box_pack_start(GTK_BOX(column), row, FALSE, FALSE, 0);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_widget_set_size_request(scroller, -1, 64);
    comment = gtk_text_view_new();
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(comment), GTK_WRAP_WORD_CHAR);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(comment), 6);
    gtk_text_view_set_top_margin(GTK_TEXT_VIEW(comment), 4);
    atk_object_set_name(gtk_widget_get_accessible(comment), words.comment.c_str());
    gtk_container_add(GTK_CONTAINER(scroller), comment);
    gtk_box_pack_start(GTK_BOX(row), scroller, TRUE, TRUE, 0);

    GtkWidget* buttons = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(buttons), 8);
    gtk_grid_set_column_spacing(GTK_GRID(buttons), 8);
    gtk_grid_set_column_homogeneous(GTK_GRID(buttons), TRUE);
    gtk_widget_set_valign(buttons, GTK_ALIGN_END);
    GtkWidget* undo = namedButton(words.undo);
    GtkWidget* clear = namedButton(words.clear);
    GtkWidget* cancel = namedButton(words.cancel);
    GtkWidget* send = namedButton(words.send);
    gtk_style_context_add_class(gtk_widget_get_style_context(send), "suggested-action");
    gtk_grid_attach(GTK_GRID(buttons), undo, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(buttons), clear, 1, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(buttons), cancel, 0, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(buttons), send, 1, 1, 1, 1);
    gtk_box_pack_start(GTK_BOX(row), buttons, FALSE, FALSE, 0);

    g_signal_connect(canvas, "draw", G_CALLBACK(onDraw), this);
    // Must be connected before gtk_widget_show_all below, which realizes the canvas; a later
    // connection would miss the signal.
    g_signal_connect(canvas, "realize", G_CALLBACK(onRealize), this);
    g_signal_connect(canvas, "button-press-event", G_CALLBACK(onPress), this);
    g_signal_connect(canvas, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(canvas, "button-release-event", G_CALLBACK(onRelease), this);
    g_signal_connect(undo, "clicked", G_CALLBACK(onUndo), this);
    g_signal_connect(clear, "clicked", G_CALLBACK(onClear), this);
    g_signal_connect(cancel, "clicked", G_CALLBACK(onCancel), this);
    g_signal_connect(send, "clicked", G_CALLBACK(onSend), this);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
    // A parent that takes this window down with it sends no delete-event, so this signal is what
    // ends the overlay then.
    g_signal_connect(window, "destroy", G_CALLBACK(onDestroy), this);

    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style, styleSheet(look).c_str(), -1, nullptr);
    applyStyle(window, GTK_STYLE_PROVIDER(style));
    // The style contexts hold their own references to the provider by now.
    g_object_unref(style);
    gtk_widget_show_all(window);
  }

  ~View() {
    // An encoding still under way finishes unseen.
    alive.reset();
    // The marker is released before this wait, so the idle callback the thread queues finds it
    // expired and only frees its record. Without the join, destroying a running std::thread would
    // terminate the program.
    if (encoder.joinable()) encoder.join();
    // Must precede gtk_widget_destroy, whose "destroy" signal would otherwise reach finish().
    // Deleting an overlay that has not finished therefore does not call `done`.
    g_signal_handlers_disconnect_by_data(window, this);
    gtk_widget_destroy(window);
    g_object_unref(window);
  }

  // The screenshot scaled to fit the canvas, less a margin for its outline,
  // and centred in it.
  struct Fit {
    // Canvas pixels per screenshot pixel; `left` and `top` are the screenshot's corner on the
    // canvas.
    double scale;
    double left;
    double top;
  };
  // A 960 by 600 screenshot on a 488 by 400 canvas has 480 by 392 to fill: the ratios are 0.5 and
  // about 0.65, the smaller one wins, and the image sits at left 4, top 50. The floor of 0.01
  // keeps the scale positive on a canvas smaller than its margins, since toImage divides by it.
  Fit fit() const {
    const double width = cairo_image_surface_get_width(screenshot.get());
    const double height = cairo_image_surface_get_height(screenshot.get());
    const double areaWidth = gtk_widget_get_allocated_width(canvas);
    const double areaHeight = gtk_widget_get_allocated_height(canvas);
    const double scale = std::max(
        0.01, std::min((areaWidth - 2 * kMargin) / width, (areaHeight - 2 * kMargin) / height));
    return {scale, (areaWidth - width * scale) / 2, (areaHeight - height * scale) / 2};
  }
  // Inverse of the translate and scale in onDraw. With the numbers above, the canvas point (244,
  // 200) becomes (480, 300), the image's centre. Points off the image are not clamped and may be
  // negative.
  SketchPoint toImage(double x, double y) const {
    const Fit at = fit();
    return {(x - at.left) / at.scale, (y - at.top) / at.scale};
  }

  // `done` doubles as the "not finished yet" flag, so a second ending, such as a close followed by
  // "destroy", does nothing.
  void finish(std::optional<Feedback> feedback) {
    if (!done) return;
    gtk_widget_hide(window);
    // Moved to a local first: the callback may destroy this View, and the function being run must
    // outlive it. No member may be used after the call.
    Done handBack = std::move(done);
    done = nullptr;
    handBack(std::move(feedback));
  }

  static gboolean onDraw(GtkWidget*, cairo_t* cairo, View* view) {
    const Fit at = view->fit();
    const double width = cairo_image_surface_get_width(view->screenshot.get()) * at.scale;
    const double height = cairo_image_surface_get_height(view->screenshot.get()) * at.scale;
    cairo_save(cairo);
    cairo_translate(cairo, at.left, at.top);
    cairo_scale(cairo, at.scale, at.scale);
    cairo_rectangle(cairo, 0, 0, cairo_image_surface_get_width(view->screenshot.get()),
                    cairo_image_surface_get_height(view->screenshot.get()));
    // Strokes may run past the screenshot; clipping hides those parts, just as the sent image cuts
    // them off.
    cairo_clip(cairo);
    cairo_set_source_surface(cairo, view->screenshot.get(), 0, 0);
    cairo_paint(cairo);
    view->sketch.paint(cairo);
    // Drops the clip and the scale, since the outline lies just outside the image and is one
    // canvas pixel wide.
    cairo_restore(cairo);
    // The outline last, on whole pixels: a screenshot placed at a fraction
    // of a pixel would otherwise blur half of it.
    cairo_rectangle(cairo, std::round(at.left) - 0.5, std::round(at.top) - 0.5,
                    std::round(width) + 1, std::round(height) + 1);
    // With left 4 and width 480 the rectangle runs from 3.5 to 484.5, so its line fills columns 3
    // and 484 exactly, around an image in columns 4 to 483.
    setSourceColour(cairo, view->outline);
    cairo_set_line_width(cairo, 1);
    cairo_stroke(cairo);
    return TRUE;
  }
  // The canvas has no GdkWindow before it is realized, so these settings cannot be made in the
  // constructor.
  static void onRealize(GtkWidget* canvas, View*) {
    GdkWindow* window = gtk_widget_get_window(canvas);
    // Every pointer position of a stroke is kept: merged motion events would
    // turn a quick or late-drawn curve into a straight chord.
    gdk_window_set_event_compression(window, FALSE);
    GdkCursor* pen = gdk_cursor_new_from_name(gdk_window_get_display(window), "crosshair");
    gdk_window_set_cursor(window, pen);
    if (pen != nullptr) g_object_unref(pen);
  }
  static gboolean onPress(GtkWidget* canvas, GdkEventButton* event, View* view) {
    // A double click also sends a GDK_2BUTTON_PRESS after its second press; accepting it would add
    // an extra stroke for Undo to remove.
    if (event->button != GDK_BUTTON_PRIMARY || event->type != GDK_BUTTON_PRESS) return FALSE;
    view->drawing = true;
    view->sketch.beginStroke(view->toImage(event->x, event->y));
    gtk_widget_queue_draw(canvas);
    return TRUE;
  }
  static gboolean onMotion(GtkWidget* canvas, GdkEventMotion* event, View* view) {
    if (!view->drawing) return FALSE;
    view->sketch.extendStroke(view->toImage(event->x, event->y));
    gtk_widget_queue_draw(canvas);
    return TRUE;
  }
  static gboolean onRelease(GtkWidget* canvas, GdkEventButton* event, View* view) {
    if (event->button != GDK_BUTTON_PRIMARY || !view->drawing) return FALSE;
    view->drawing = false;
    // The release point closes the stroke, so a plain click is stored as two points, normally
    // equal, and still paints as a dot.
    view->sketch.extendStroke(view->toImage(event->x, event->y));
    gtk_widget_queue_draw(canvas);
    return TRUE;
  }
  static void onUndo(GtkButton*, View* view) {
    view->sketch.undoStroke();
    gtk_widget_queue_draw(view->canvas);
  }
  static void onClear(GtkButton*, View* view) {
    view->sketch.clear();
    gtk_widget_queue_draw(view->canvas);
  }
  static void onCancel(GtkButton*, View* view) { view->finish(std::nullopt); }
  // Encoding a screenshot of several million pixels takes a noticeable
  // while, so it runs on a thread of its own while the overlay waits with its
  // controls disabled.
  static void onSend(GtkButton*, View* view) {
    // The thread stays joinable until onEncoded joins it, so a repeated click during encoding
    // starts nothing.
    if (view->encoder.joinable()) return;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view->comment));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    auto encoding = std::make_unique<Encoding>(Encoding{view, view->alive, {text, {}}, {}});
    g_free(text);
    gtk_widget_set_sensitive(view->controls, FALSE);
    // The annotated copy is made here, on the GTK thread, before the worker starts, so the worker
    // shares neither the screenshot nor the sketch. The released record belongs to the worker,
    // then to onEncoded.
    view->encoder = std::thread(
        [image = annotated(view->screenshot.get(), view->sketch), encoding = encoding.release()] {
          // An exception leaving a thread's function would terminate the program, so its message
          // travels back in the record.
          try {
            encoding->feedback.png = pngBytes(image.get());
          } catch (const std::exception& error) {
            encoding->error = error.what();
          }
          g_idle_add(onEncoded, encoding);
        });
  }
  // Runs on the GTK loop and takes the record back, so it is freed on each path out.
  static gboolean onEncoded(gpointer data) {
    std::unique_ptr<Encoding> encoding(static_cast<Encoding*>(data));
    // Checked before `view` is used, because the pointer dangles once the overlay is gone.
    if (encoding->alive.expired()) return G_SOURCE_REMOVE;
    View* view = encoding->view;
    // The worker has nothing left to do but return, so this wait is short; it also makes `encoder`
    // free for another Send.
    view->encoder.join();
    if (!encoding->error.empty()) {
      // Only a lack of memory stops the encoding; the operator keeps the
      // drawing and may send again.
      g_warning("%s", encoding->error.c_str());
      gtk_widget_set_sensitive(view->controls, TRUE);
      return G_SOURCE_REMOVE;
    }
    // If the window was closed during the encoding, `done` is already spent and the image is
    // dropped here. The callback may destroy the view, so nothing uses it afterwards.
    view->finish(std::move(encoding->feedback));
    return G_SOURCE_REMOVE;
  }
  static gboolean onDelete(GtkWidget*, GdkEvent*, View* view) {
    view->finish(std::nullopt);
    // TRUE stops GTK's default handling, which would destroy the window; it is only hidden, and
    // its owner decides when it goes.
    return TRUE;
  }
  static void onDestroy(GtkWidget*, View* view) { view->finish(std::nullopt); }

  // A screenshot on its way to PNG bytes.
  struct Encoding {
    View* view;
    std::weak_ptr<bool> alive;
    Feedback feedback;
    std::string error;
  };

  // Only its lifetime matters, never its value: this is the sole lasting owner, and each Encoding
  // watches it through a weak_ptr.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::thread encoder;
  Surface screenshot;
  uint32_t outline;
  FeedbackSketch sketch;
  Done done;
  // True from a primary press to its release.
  bool drawing = false;
  GtkWidget* window = nullptr;
  GtkWidget* controls = nullptr;
  GtkWidget* canvas = nullptr;
  GtkWidget* comment = nullptr;
};

FeedbackOverlay::FeedbackOverlay(GtkWindow* over, double pixelRatio, const Look& look, Done done,
                                 const Words& words)
    : view_(std::make_unique<View>(over, pixelRatio, look, std::move(done), words)) {}

// Defined here, where View is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
FeedbackOverlay::~FeedbackOverlay() = default;

GtkWindow* FeedbackOverlay::window() const {
  return GTK_WINDOW(view_->window);
}

// The constructor has already shown the window; this brings it to the front.
void FeedbackOverlay::present() {
  gtk_window_present(GTK_WINDOW(view_->window));
}

// Borrowed: the surface stays owned by the overlay and lasts as long as it does.
cairo_surface_t* FeedbackOverlay::screenshot() const {
  return view_->screenshot.get();
}

const FeedbackSketch& FeedbackOverlay::sketch() const {
  return view_->sketch;
}

}  // namespace feedback_overlay
