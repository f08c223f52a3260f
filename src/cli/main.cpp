/*
 * Hands the command line to cli::run and returns its exit status.
 */
#include "cli/App.h"

int main(int argc, char* argv[]) { return cli::run(argc, argv); }
