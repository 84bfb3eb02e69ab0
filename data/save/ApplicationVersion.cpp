/*
 * Gives the build's version macro as a string; a build without it does not compile.
 */
#include "data/save/ApplicationVersion.h"

#ifndef HALVORN_APP_VERSION
#error "HALVORN_APP_VERSION must be set by the build"
#endif

std::string ApplicationVersion() { return HALVORN_APP_VERSION; }
