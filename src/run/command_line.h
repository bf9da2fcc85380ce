// The program's entry: reads the command line, then shows the usage or the
// version, or enters the -C directories and runs the configuration check or
// the run.
#pragma once

namespace ferrow {

// Gives the exit status. A refused command line writes its reason and the
// usage on the standard error and gives 2 having read and written nothing
// else; so does a -C directory that cannot be entered.
int RunCommandLine(int argc, char* argv[]);

}  // namespace ferrow
