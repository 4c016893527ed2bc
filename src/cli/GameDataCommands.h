#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// vdf list / extract, tex info / convert, zen plan / update / repair.
std::vector<Command> gameDataCommands();

}  // namespace Cli
