/*
 * Program entry: runs the command line on the process's standard output and error.
 */
#include <iostream>

#include "app/command_line.h"

int main(int argc, char** argv) { return brimvale::runCommandLine(argc, argv, std::cout, std::cerr); }
