#pragma once

namespace brimvale {

// Runs the program as its window: creates MyForm, runs the event loop until
// the window is closed, destroys the window. Returns the exit code.
int runWindow(int& argc, char** argv);

}  // namespace brimvale
