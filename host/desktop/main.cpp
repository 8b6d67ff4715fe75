/*
 * Passes the arguments, without the program name, to runProgram.
 */
#include <string>
#include <vector>

#include "host/desktop/Program.h"

int main(int argc, char** argv) {
    return host::runProgram(std::vector<std::string>(argv + 1, argv + argc));
}
