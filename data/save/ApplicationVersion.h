// The running application's version string: a build setting
// (HALVORN_APP_VERSION), written into the save and compared with a loaded one.
#pragma once

#include <string>

std::string ApplicationVersion();
