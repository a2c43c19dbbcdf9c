/*
 * Looks up the annotated columns and media settings of one sheet together, so that the steps of
 * its processing share the same indexes.
 */
#pragma once

#include <string>

#include "pellmoor/verdeling.h"
#include "pkg_spreadsheet/verdeling_extension.h"

// The annotations of a distribution list as its processing reads them.
struct Verdeling::Annotations {
  int firstColumn = 0;
  // For the columns starting at -1, a negative index means that the list lacks the column; users
  // test for this before reading a cell.
  int vokIdColumn = -1;
  int vokLinkColumn = -1;
  int vokDescriptionColumn = -1;
  int optimizedColumn = -1;
  std::string pathAnnotation;
  std::string fileAnnotation;
  MediaSides sides = MediaSides::unknown;
  MediaProduction production = MediaProduction::unknown;

  // Throws NoPathAnnotationException or NoFileAnnotationException.
  static Annotations of(const Sheet& sheet) {
    // The indexes fit only the sheet they were read from; after a column is inserted, of() has to
    // be called again.
    Annotations annotations;
    annotations.pathAnnotation = VerdelingExtension::findPathAnnotationString(sheet);
    annotations.fileAnnotation = VerdelingExtension::findFileAnnotationString(sheet);
    annotations.firstColumn = VerdelingExtension::findFirstColumnIndex(sheet);
    annotations.vokIdColumn = VerdelingExtension::findVokIdAnnotationColumnIndex(sheet);
    annotations.vokLinkColumn = VerdelingExtension::findVokLinkAnnotationColumnIndex(sheet);
    annotations.vokDescriptionColumn =
        VerdelingExtension::findVokDescriptionAnnotationColumnIndex(sheet);
    annotations.optimizedColumn = VerdelingExtension::findOptimizedAnnotationColumnIndex(sheet);
    annotations.sides = VerdelingExtension::getMediaSides(sheet);
    annotations.production = VerdelingExtension::getMediaProduction(sheet);
    return annotations;
  }
};
