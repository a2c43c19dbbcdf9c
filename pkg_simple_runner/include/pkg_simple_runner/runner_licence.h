#pragma once

#include "pkg_core/kiv_build_version.h"
#include "ui_engine/licence_registry.h"

// The maker's notice of rights for the application of `version`, under its
// package name, with the year of its build.
ui_engine::LicenceEntry noticeOfRights(const KivBuildVersion& version);

// The runner's licence set-up: the notice of rights of `version` enters
// `registry`, made only when the licence list is asked for.
void initRunnerLicence(const KivBuildVersion& version, ui_engine::LicenceRegistry& registry =
                                                           ui_engine::LicenceRegistry::instance());
