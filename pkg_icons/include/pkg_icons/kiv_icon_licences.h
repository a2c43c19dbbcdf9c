#pragma once

#include "ui_engine/licence_registry.h"

// Adds the licences of the icon drawings and glyph fonts built into this
// library to `registry`, as their projects publish them: one entry per
// vendored package and one per glyph font, each with its project's licence
// text (a font whose project publishes none with the name of its licence).
// The texts are read from the build only when the list is asked for.
void addKivIconLicences(ui_engine::LicenceRegistry& registry);

// The icon kit's start: adds its licences to the process-wide registry, once
// per process however often it is called.
void registerKivIconLicences();
