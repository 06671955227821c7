/*
 * Starts the program by handing the command line to runWindow.
 */
#include "window/run_window.h"

int main(int argc, char** argv) { return brimvale::runWindow(argc, argv); }
