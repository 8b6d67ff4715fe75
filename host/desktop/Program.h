#pragma once

#include <string>
#include <vector>

namespace host {

// The whole program, from the command line (without the program name) to the exit status:
// 0 done, 1 something could not be done (no window, a file not written), 2 a bad option
// or script.
int runProgram(const std::vector<std::string>& args);

}  // namespace host
