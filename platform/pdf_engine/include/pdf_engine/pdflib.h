// C interface of the PDF engine: the functions of the engine's generation-10
// function table plus the error channel (PDF_get_errnum, PDF_get_apiname).
// Every function catches its own failures: none throws. A failed call records
// an error number, the function's name and a message on the engine object and
// returns its failure value (-1 for handles, 0 for numbers, "" for texts).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Gives C callers an opaque engine object and the calls that act on it, so no C++ type crosses the
// boundary. Fonts, images, layers, containers and the like are passed around as int handles. The
// calls follow an order: create the engine, begin a document, begin a page, draw, end the page,
// end the document. A document begun inside a document, a page begun inside a page, and a document
// ended with its page still open are all refused. A void function has no failure value, so its
// failures show only in the error channel.
typedef struct PDF_s PDF;

// Marks the functions as exported, so they stay visible to the dynamic linker even if the library
// is built with hidden symbols by default.
#define PDF_API __attribute__((visibility("default")))

// Engine object and options
PDF_API PDF* PDF_new(void);
PDF_API void PDF_delete(PDF* p);
PDF_API void PDF_set_option(PDF* p, const char* optlist);
PDF_API double PDF_get_option(PDF* p, const char* keyword, const char* optlist);
PDF_API const char* PDF_get_string(PDF* p, int idx, const char* optlist);
PDF_API const char* PDF_get_errmsg(PDF* p);
PDF_API int PDF_get_errnum(PDF* p);
PDF_API const char* PDF_get_apiname(PDF* p);

// Documents and pages
PDF_API int PDF_begin_document(PDF* p, const char* filename, int len, const char* optlist);
// Writes the output. The document leaves the engine before it is written, so a failed write cannot
// be repeated by calling this again.
PDF_API void PDF_end_document(PDF* p, const char* optlist);
// Needs an open document. `Producer`, `CreationDate` and `ModDate` are refused because the engine
// sets them, and `Trapped` takes only True, False or Unknown.
PDF_API void PDF_set_info(PDF* p, const char* key, const char* value);
// `width` and `height` must be above zero unless the `mediabox` option gives the page size.
PDF_API void PDF_begin_page_ext(PDF* p, double width, double height, const char* optlist);
// Closes a path, a layer and saved graphics states that are still open, so the caller need not
// balance them first. The `blocks` option takes a container handle from PDF_poca_new.
PDF_API void PDF_end_page_ext(PDF* p, const char* optlist);

// Graphics state and coordinates
PDF_API void PDF_save(PDF* p);
PDF_API void PDF_restore(PDF* p);
PDF_API int PDF_create_gstate(PDF* p, const char* optlist);
// Needs an open page, whereas PDF_create_gstate works without a document. One handle can serve
// several documents.
PDF_API void PDF_set_gstate(PDF* p, int gstate);
PDF_API void PDF_set_graphics_option(PDF* p, const char* optlist);
PDF_API void PDF_setlinewidth(PDF* p, double width);
PDF_API void PDF_translate(PDF* p, double tx, double ty);
PDF_API void PDF_scale(PDF* p, double sx, double sy);
PDF_API void PDF_rotate(PDF* p, double phi);
PDF_API void PDF_skew(PDF* p, double alpha, double beta);

// Paths
PDF_API void PDF_moveto(PDF* p, double x, double y);
PDF_API void PDF_lineto(PDF* p, double x, double y);
PDF_API void PDF_closepath(PDF* p);
PDF_API void PDF_stroke(PDF* p);
PDF_API void PDF_fill(PDF* p);
PDF_API void PDF_fill_stroke(PDF* p);
PDF_API void PDF_closepath_stroke(PDF* p);
PDF_API void PDF_clip(PDF* p);
PDF_API void PDF_arc(PDF* p, double x, double y, double r, double alpha, double beta);
PDF_API void PDF_arcn(PDF* p, double x, double y, double r, double alpha, double beta);
PDF_API void PDF_circle(PDF* p, double x, double y, double r);
PDF_API void PDF_ellipse(PDF* p, double x, double y, double rx, double ry);
PDF_API int PDF_add_path_point(PDF* p, int path, double x, double y, const char* type,
                               const char* optlist);
PDF_API void PDF_draw_path(PDF* p, int path, double x, double y, const char* optlist);
PDF_API void PDF_delete_path(PDF* p, int path);

// Colour
PDF_API void PDF_setcolor(PDF* p, const char* fstype, const char* colorspace, double c1, double c2,
                          double c3, double c4);
// Takes its alternate colour from the current fill colour, so set that first with PDF_setcolor. A
// name that is already defined returns its existing handle, whatever the fill colour is by then.
PDF_API int PDF_makespotcolor(PDF* p, const char* spotname, int len);

// Layers
PDF_API int PDF_define_layer(PDF* p, const char* name, int len, const char* optlist);
// Ends a layer that is still open on the page, so layers follow one another and do not nest. The
// layer must have been defined in the current document.
PDF_API void PDF_begin_layer(PDF* p, int layer);
PDF_API void PDF_end_layer(PDF* p);

// Fonts, text output and text flows
PDF_API int PDF_load_font(PDF* p, const char* fontname, int len, const char* encoding,
                          const char* optlist);
PDF_API void PDF_setfont(PDF* p, int font, double fontsize);
PDF_API void PDF_show_xy(PDF* p, const char* text, double x, double y);
PDF_API double PDF_info_font(PDF* p, int font, const char* keyword, const char* optlist);
PDF_API int PDF_create_textflow(PDF* p, const char* text, int len, const char* optlist);
PDF_API const char* PDF_fit_textflow(PDF* p, int textflow, double llx, double lly, double urx,
                                     double ury, const char* optlist);
PDF_API double PDF_info_textflow(PDF* p, int textflow, const char* keyword);
PDF_API double PDF_info_matchbox(PDF* p, const char* boxname, int len, int num,
                                 const char* keyword);

// Images and vector graphics
PDF_API int PDF_load_image(PDF* p, const char* imagetype, const char* filename, int len,
                           const char* optlist);
PDF_API void PDF_fit_image(PDF* p, int image, double x, double y, const char* optlist);
PDF_API double PDF_info_image(PDF* p, int image, const char* keyword, const char* optlist);
PDF_API int PDF_load_graphics(PDF* p, const char* type, const char* filename, int len,
                              const char* optlist);
PDF_API void PDF_fit_graphics(PDF* p, int graphics, double x, double y, const char* optlist);

// Imported PDF documents and pages
PDF_API int PDF_open_pdi_document(PDF* p, const char* filename, int len, const char* optlist);
PDF_API void PDF_close_pdi_document(PDF* p, int doc);
PDF_API int PDF_open_pdi_page(PDF* p, int doc, int pagenumber, const char* optlist);
PDF_API void PDF_close_pdi_page(PDF* p, int page);
PDF_API void PDF_fit_pdi_page(PDF* p, int page, double x, double y, const char* optlist);
PDF_API double PDF_info_pdi_page(PDF* p, int page, const char* keyword, const char* optlist);

// pCOS
PDF_API double PDF_pcos_get_number(PDF* p, int doc, const char* path);
PDF_API const char* PDF_pcos_get_string(PDF* p, int doc, const char* path);

// Object containers, blocks and annotations
PDF_API int PDF_poca_new(PDF* p, const char* optlist);
PDF_API void PDF_poca_insert(PDF* p, int container, const char* optlist);
// Without the `recursive` option only the named container goes; the containers it refers to keep
// their handles.
PDF_API void PDF_poca_delete(PDF* p, int container, const char* optlist);
// `page` is the imported page that holds the block, `contents` the imported page that is placed
// into it. Success returns 1.
PDF_API int PDF_fill_pdfblock(PDF* p, int page, const char* blockname, int contents,
                              const char* optlist);
PDF_API int PDF_fill_imageblock(PDF* p, int page, const char* blockname, int image,
                                const char* optlist);
PDF_API int PDF_fill_textblock(PDF* p, int page, const char* blockname, const char* text, int len,
                               const char* optlist);
// Supports the types text and popup, in upper or lower case. The corners are in the current user
// coordinates, so earlier translations and scalings apply to them.
PDF_API void PDF_create_annotation(PDF* p, double llx, double lly, double urx, double ury,
                                   const char* type, const char* optlist);

#ifdef __cplusplus
}
#endif
