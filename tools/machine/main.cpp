/*
 * Runs the machine tool on the command-line arguments, using standard output and standard error.
 */
#include "Command.h"

#include <iostream>

int main(int argc, char** argv) { return machinetool::runMachineTool(argc, argv, std::cout, std::cerr); }
