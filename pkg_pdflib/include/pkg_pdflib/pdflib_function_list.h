#pragma once

// The engine's C functions that the system calls, sorted by name, with the
// engine generations whose function table holds them.
//
// PDFLIB_FUNCTIONS(X) expands X(name, result, parameters, arguments, generations)
// once per function. `generations` is a mask of EngineGenerationBit values.
// The three error-channel functions at the end are asked after every engine
// call (see PdflibBinding); every generation has them.

struct PDF_s;
using PDF = PDF_s;

// clang-format off
#define PDFLIB_FUNCTIONS(X) \
  X(PDF_add_path_point, int, (PDF* p, int path, double x, double y, const char* type, const char* optlist), (p, path, x, y, type, optlist), kGenAll) \
  X(PDF_arc, void, (PDF* p, double x, double y, double r, double alpha, double beta), (p, x, y, r, alpha, beta), kGenAll) \
  X(PDF_arcn, void, (PDF* p, double x, double y, double r, double alpha, double beta), (p, x, y, r, alpha, beta), kGenAll) \
  X(PDF_begin_document, int, (PDF* p, const char* filename, int len, const char* optlist), (p, filename, len, optlist), kGenAll) \
  X(PDF_begin_layer, void, (PDF* p, int layer), (p, layer), kGenAll) \
  X(PDF_begin_page_ext, void, (PDF* p, double width, double height, const char* optlist), (p, width, height, optlist), kGenAll) \
  X(PDF_circle, void, (PDF* p, double x, double y, double r), (p, x, y, r), kGenAll) \
  X(PDF_clip, void, (PDF* p), (p), kGenAll) \
  X(PDF_close_pdi_document, void, (PDF* p, int doc), (p, doc), kGenAll) \
  X(PDF_close_pdi_page, void, (PDF* p, int page), (p, page), kGenAll) \
  X(PDF_closepath, void, (PDF* p), (p), kGenAll) \
  X(PDF_closepath_stroke, void, (PDF* p), (p), kGenAll) \
  X(PDF_create_annotation, void, (PDF* p, double llx, double lly, double urx, double ury, const char* type, const char* optlist), (p, llx, lly, urx, ury, type, optlist), kGenAll) \
  X(PDF_create_gstate, int, (PDF* p, const char* optlist), (p, optlist), kGenAll) \
  X(PDF_create_textflow, int, (PDF* p, const char* text, int len, const char* optlist), (p, text, len, optlist), kGenAll) \
  X(PDF_define_layer, int, (PDF* p, const char* name, int len, const char* optlist), (p, name, len, optlist), kGenAll) \
  X(PDF_delete, void, (PDF* p), (p), kGenAll) \
  X(PDF_delete_path, void, (PDF* p, int path), (p, path), kGenAll) \
  X(PDF_draw_path, void, (PDF* p, int path, double x, double y, const char* optlist), (p, path, x, y, optlist), kGenAll) \
  X(PDF_ellipse, void, (PDF* p, double x, double y, double rx, double ry), (p, x, y, rx, ry), kGenAll) \
  X(PDF_end_document, void, (PDF* p, const char* optlist), (p, optlist), kGenAll) \
  X(PDF_end_layer, void, (PDF* p), (p), kGenAll) \
  X(PDF_end_page_ext, void, (PDF* p, const char* optlist), (p, optlist), kGenAll) \
  X(PDF_fill, void, (PDF* p), (p), kGenAll) \
  X(PDF_fill_imageblock, int, (PDF* p, int page, const char* blockname, int image, const char* optlist), (p, page, blockname, image, optlist), kGenAll) \
  X(PDF_fill_pdfblock, int, (PDF* p, int page, const char* blockname, int contents, const char* optlist), (p, page, blockname, contents, optlist), kGenAll) \
  X(PDF_fill_stroke, void, (PDF* p), (p), kGenAll) \
  X(PDF_fill_textblock, int, (PDF* p, int page, const char* blockname, const char* text, int len, const char* optlist), (p, page, blockname, text, len, optlist), kGenAll) \
  X(PDF_fit_graphics, void, (PDF* p, int graphics, double x, double y, const char* optlist), (p, graphics, x, y, optlist), kGenAllBut8) \
  X(PDF_fit_image, void, (PDF* p, int image, double x, double y, const char* optlist), (p, image, x, y, optlist), kGenAll) \
  X(PDF_fit_pdi_page, void, (PDF* p, int page, double x, double y, const char* optlist), (p, page, x, y, optlist), kGenAll) \
  X(PDF_fit_textflow, const char*, (PDF* p, int textflow, double llx, double lly, double urx, double ury, const char* optlist), (p, textflow, llx, lly, urx, ury, optlist), kGenAll) \
  X(PDF_get_errmsg, const char*, (PDF* p), (p), kGenAll) \
  X(PDF_get_majorversion, int, (), (), kGen8And9) \
  X(PDF_get_minorversion, int, (), (), kGen8And9) \
  X(PDF_get_option, double, (PDF* p, const char* keyword, const char* optlist), (p, keyword, optlist), kGenAllBut8) \
  X(PDF_get_parameter, const char*, (PDF* p, const char* key, double modifier), (p, key, modifier), kGen8And9) \
  X(PDF_get_pdi_parameter, const char*, (PDF* p, const char* key, int doc, int page, int reserved, int* len), (p, key, doc, page, reserved, len), kGen8And9) \
  X(PDF_get_pdi_value, double, (PDF* p, const char* key, int doc, int page, int reserved), (p, key, doc, page, reserved), kGen8And9) \
  X(PDF_get_string, const char*, (PDF* p, int idx, const char* optlist), (p, idx, optlist), kGenAllBut8) \
  X(PDF_info_font, double, (PDF* p, int font, const char* keyword, const char* optlist), (p, font, keyword, optlist), kGenAll) \
  X(PDF_info_image, double, (PDF* p, int image, const char* keyword, const char* optlist), (p, image, keyword, optlist), kGenAll) \
  X(PDF_info_matchbox, double, (PDF* p, const char* boxname, int len, int num, const char* keyword), (p, boxname, len, num, keyword), kGenAll) \
  X(PDF_info_pdi_page, double, (PDF* p, int page, const char* keyword, const char* optlist), (p, page, keyword, optlist), kGenAll) \
  X(PDF_info_textflow, double, (PDF* p, int textflow, const char* keyword), (p, textflow, keyword), kGenAll) \
  X(PDF_lineto, void, (PDF* p, double x, double y), (p, x, y), kGenAll) \
  X(PDF_load_font, int, (PDF* p, const char* fontname, int len, const char* encoding, const char* optlist), (p, fontname, len, encoding, optlist), kGenAll) \
  X(PDF_load_graphics, int, (PDF* p, const char* type, const char* filename, int len, const char* optlist), (p, type, filename, len, optlist), kGenAllBut8) \
  X(PDF_load_image, int, (PDF* p, const char* imagetype, const char* filename, int len, const char* optlist), (p, imagetype, filename, len, optlist), kGenAll) \
  X(PDF_makespotcolor, int, (PDF* p, const char* spotname, int len), (p, spotname, len), kGenAll) \
  X(PDF_moveto, void, (PDF* p, double x, double y), (p, x, y), kGenAll) \
  X(PDF_new, PDF*, (), (), kGenAll) \
  X(PDF_open_pdi_document, int, (PDF* p, const char* filename, int len, const char* optlist), (p, filename, len, optlist), kGenAll) \
  X(PDF_open_pdi_page, int, (PDF* p, int doc, int pagenumber, const char* optlist), (p, doc, pagenumber, optlist), kGenAll) \
  X(PDF_pcos_get_number, double, (PDF* p, int doc, const char* path), (p, doc, path), kGenAll) \
  X(PDF_pcos_get_string, const char*, (PDF* p, int doc, const char* path), (p, doc, path), kGenAll) \
  X(PDF_poca_delete, void, (PDF* p, int container, const char* optlist), (p, container, optlist), kGenAllBut8) \
  X(PDF_poca_insert, void, (PDF* p, int container, const char* optlist), (p, container, optlist), kGenAllBut8) \
  X(PDF_poca_new, int, (PDF* p, const char* optlist), (p, optlist), kGenAllBut8) \
  X(PDF_restore, void, (PDF* p), (p), kGenAll) \
  X(PDF_rotate, void, (PDF* p, double phi), (p, phi), kGenAll) \
  X(PDF_save, void, (PDF* p), (p), kGenAll) \
  X(PDF_scale, void, (PDF* p, double sx, double sy), (p, sx, sy), kGenAll) \
  X(PDF_set_graphics_option, void, (PDF* p, const char* optlist), (p, optlist), kGenAllBut8) \
  X(PDF_set_gstate, void, (PDF* p, int gstate), (p, gstate), kGenAll) \
  X(PDF_set_info, void, (PDF* p, const char* key, const char* value), (p, key, value), kGenAll) \
  X(PDF_set_option, void, (PDF* p, const char* optlist), (p, optlist), kGenAll) \
  X(PDF_set_parameter, void, (PDF* p, const char* key, const char* value), (p, key, value), kGen8And9) \
  X(PDF_setcolor, void, (PDF* p, const char* fstype, const char* colorspace, double c1, double c2, double c3, double c4), (p, fstype, colorspace, c1, c2, c3, c4), kGenAll) \
  X(PDF_setfont, void, (PDF* p, int font, double fontsize), (p, font, fontsize), kGenAll) \
  X(PDF_setlinecap, void, (PDF* p, int linecap), (p, linecap), kGen8And9) \
  X(PDF_setlinejoin, void, (PDF* p, int linejoin), (p, linejoin), kGen8And9) \
  X(PDF_setlinewidth, void, (PDF* p, double width), (p, width), kGenAll) \
  X(PDF_setmiterlimit, void, (PDF* p, double miter), (p, miter), kGen8And9) \
  X(PDF_show_xy, void, (PDF* p, const char* text, double x, double y), (p, text, x, y), kGenAll) \
  X(PDF_skew, void, (PDF* p, double alpha, double beta), (p, alpha, beta), kGenAll) \
  X(PDF_stroke, void, (PDF* p), (p), kGenAll) \
  X(PDF_translate, void, (PDF* p, double tx, double ty), (p, tx, ty), kGenAll) \
  X(PDF_get_errnum, int, (PDF* p), (p), kGenAll) \
  X(PDF_get_apiname, const char*, (PDF* p), (p), kGenAll)
// clang-format on
