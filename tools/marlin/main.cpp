// The marlin command: runs the client headless and hosts the content tools.
#include "tools/marlin/CommandLine.h"

int main(int argc, char** argv) { return marlin_cli::CommandLine::Main(argc, argv); }
