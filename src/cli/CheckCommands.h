#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// check (the advanced or the old syntax check over files and folders), search (search in the files of a folder).
std::vector<Command> checkCommands();

}  // namespace Cli
