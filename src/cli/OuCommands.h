#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// ou-update, ou-dump and dubbing: the output-unit updater without its window.
std::vector<Command> ouCommands();

}  // namespace Cli
