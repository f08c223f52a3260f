#pragma once

namespace cli {

// The whole run of keyfold-cli: returns the process's exit code.
int run(int argc, char* argv[]);

}  // namespace cli
