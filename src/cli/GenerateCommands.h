#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// generate item and generate animal: the item and animal creators without their pages, printing the lines the
// pages write into a document (CR LF line ends, as the game's scripts have them).
std::vector<Command> generateCommands();

}  // namespace Cli
