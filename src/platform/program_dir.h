// Where the running program lives; a portable copy keeps its settings beside it.
#pragma once

#include <string>

namespace platform {

// The directory of the running program as internal text, ending with '/'; empty when
// it cannot be found or its path is not valid UTF-8.
std::string ProgramDirectory();

}  // namespace platform
