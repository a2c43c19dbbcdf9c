#pragma once

#include "ferrowin_test/scratch_folder.h"

using TemporaryFolder = ferrowin_test::ScratchFolder;
