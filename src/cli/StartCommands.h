#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// start (a mod, waiting for the game to end), ini new (a commented mod INI).
std::vector<Command> startCommands();

}  // namespace Cli
