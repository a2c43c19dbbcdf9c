#pragma once

#include <vector>

#include "pellmoor/form_parse_handlers.h"
#include "pellmoor/my_form_parameters_provider.h"
#include "pellmoor/pellmoor_text.h"

// The log lines that announce the form's project root when it is chosen or
// given at start: its customer, and, when the form lists no distribution
// list below it, that none was found there. Nothing without a root.
std::vector<FormEvent> rootAnnouncement(const MyFormParametersProvider& form,
                                        const PellmoorText& text);
