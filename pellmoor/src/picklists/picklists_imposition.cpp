/*
 * Places the A5 pick list pages two to an A4 sheet in cut-and-stack order. It first generates an
 * empty imposition as a template in the scratch folder, then lets the stacker distribute the pages
 * of the A5 PDF over a media target that uses this template, and at last runs the target's token
 * tree to write the numbered A4 files. The A5 file must have been written by writePicklists
 * before; without it nothing happens.
 */
#include <filesystem>
#include <string>

#include "pellmoor/pdflib_media_target.h"
#include "pellmoor/picklists.h"
#include "pellmoor/run_scratch_folder.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_imposition/imposition.h"
#include "pkg_imposition/imposition_generator.h"
#include "pkg_imposition/pdf_generator.h"
#include "pkg_pdflib/generator/generator_runner.h"
#include "pkg_stacker/cut_and_stack_stacker.h"
#include "pkg_stacker/page_descriptor.h"
#include "pkg_stacker/pdf_media_source.h"
#include "pkg_stacker/stack_descriptor.h"

namespace VergarenPicklists {

namespace {

// Two rows of 148 mm fill 296 of the 297 mm sheet height, and centring leaves 0.5 mm at the top
// and the bottom. Rows times columns gives 2 places, which must agree with the number of media
// slots set for the page descriptor below.
ImpositionGenerator twoUpOnA4() {
  ImpositionGeneratorBuilder b = ImpositionGenerator::builder();
  b.name = "210x297";
  b.fileSpec = "template_210x297.pdf";
  b.outputDevice = OutputDevice::nexpress;
  b.sheetWidth = 210.0;
  b.sheetHeight = 297.0;
  b.sheetPosition = Position::portrait;
  b.pageWidth = 210.0;
  b.pageHeight = 148.0;
  b.pagePosition = Position::landscape;
  b.impositionType = ImpositionType::single_sided;
  b.horizontalAnchor = Anchor::center;
  b.verticalAnchor = Anchor::center;
  b.fitboxOrientation = Orientate::north;
  b.fitboxRotation = 0.0;
  b.fitboxFacing = Facing::head_to_foot;
  b.flowStart = FlowStart::top_left;
  b.flowDirection = FlowDirection::horizontal;
  b.bleed = 0.0;
  b.rows = 2;
  b.columns = 1;
  b.horizontalInterspace = std::vector<double>{0.0};
  b.verticalInterspace = std::vector<double>{0.0};
  b.cropmarksAdd = false;
  b.cropmarksLength = 3.0;
  b.cropmarksWidth = 0.2;
  b.sluglinesAdd = false;
  b.sluglinesLocation = std::vector<Anchor>{Anchor::top, Anchor::bottom};
  b.properPageboxes = false;
  b.horizontalLines = std::vector<double>{};
  b.verticalLines = std::vector<double>{};
  b.offsetX = 0.0;
  b.offsetY = 0.0;
  return b.build();
}

std::string padded(int number) {
  std::string text = intToText(number);
  // 7 becomes "007" and 1234 stays whole. The test is needed because 3 - text.size() is unsigned
  // and would wrap round for longer numbers.
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

}  // namespace

void writePicklistsImposition(Vergaren& vergaren, PdflibWrapper& pdflibWrapper,
                              RunScratchFolder& scratchFolder) {
  const std::filesystem::path folder = vergaren.folder();
  const std::filesystem::path source = folder / "picklists A5.pdf";
  if (!std::filesystem::exists(source)) return;

  const ImpositionGenerator generator = twoUpOnA4();
  const Imposition imposition(ImpositionParameters::fromMap(generator.parameters()));

  // The template is the run's own working file: it never appears in the
  // output folder, not even when the run is killed.
  const std::filesystem::path stackTemplate = scratchFolder.reserveFile("imposition.pdf");
  PdfGenerator(pdflibWrapper).generateWith(imposition, File(stackTemplate.string()));

  const PageDescriptor page = PageDescriptor::builder().setNumberOfMediaSlots(2).build();
  // Target and stacker both get this one descriptor, so that they agree on slots and stack size.
  const auto stack = StackDescriptor::builder()
                         .setPageDescriptor(page)
                         .setMaximumNumberOfPages({450})
                         .setStackVariation(5)
                         .build();

  PdflibMediaTarget::Builder targetBuilder = PdflibMediaTarget::builder();
  targetBuilder.setStackTemplate(stackTemplate);
  // Document count 2 gives "picklists A4_002.pdf". An existing file of that name is deleted before
  // its path is handed out. The folder is captured by value, so the callback does not depend on
  // this function's locals.
  targetBuilder.setAutomagicPagination().setStackDescriptor(stack).setFilenameCallback(
      [folder](const GenericMediaTarget& target) {
        const File file(
            (folder / ("picklists A4_" + padded(target.documentCount()) + ".pdf")).string());
        FileExtension::deleteSyncIfExists(file);
        return FileExtension::resolvedPath(file);
      });
  const auto target = targetBuilder.build();

  CutAndStackStacker::builder()
      .setStackDescriptor(stack)
      .setMediaTarget(target)
      .addMediaSources<std::filesystem::path>(
          [&pdflibWrapper](const std::filesystem::path& file) -> std::shared_ptr<IMediaSource> {
            // The wrapper is captured by reference, so the source factory may be used only while
            // the caller's engine exists.
            return PdfMediaSource::builder()
                .setSource(file)
                .setPdflibWrapper(&pdflibWrapper)
                .build();
          },
          {source})
      .doFlattenMediaSources()
      .build()
      ->run();

  // Has to follow the stacker's run, which is what gives the target its pages.
  GeneratorRunner::run(target->root());
}

}  // namespace VergarenPicklists
