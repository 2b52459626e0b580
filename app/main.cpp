/*
 * Passes the command line to program_entry and returns its result as the exit code.
 */
#include "shell/program.h"

int main(int argc, char** argv) { return mivvo::program_entry(argc, argv); }
