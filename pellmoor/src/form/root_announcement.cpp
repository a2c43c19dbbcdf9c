/*
 * Makes the info lines that announce the chosen project root, naming its customer and, if no lists
 * were found, the folder searched; without a root there are none.
 */
#include "pellmoor/root_announcement.h"

#include <string>

#include "pellmoor/customer.h"
#include "pkg_core/enum_names.h"
#include "pkg_core/file_extension.h"

std::vector<FormEvent> rootAnnouncement(const MyFormParametersProvider& form,
                                        const PellmoorText& text) {
  if (!form.projectRoot()) return {};
  std::vector<FormEvent> lines{
      {FormEvent::Kind::info,
       text.choose("Klant: ", "Customer: ") + std::string(enumName(form.getCustomer()))}};
  // Also true for a folder that could not be opened, as its listing is empty too.
  if (form.files().empty()) {
    const std::string folder = DirectoryExtension::resolvedPath(*form.projectRoot());
    lines.push_back({FormEvent::Kind::info,
                     text.choose("Geen verdeellijsten (*_verdeling.tsv) gevonden onder ",
                                 "No distribution lists (*_verdeling.tsv) found below ") +
                         folder});
  }
  return lines;
}
