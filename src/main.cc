/*
 * Hands the arguments to RunCommandLine and returns its result as exit status.
 */
#include "run/command_line.h"

int main(int argc, char* argv[]) { return ferrow::RunCommandLine(argc, argv); }
