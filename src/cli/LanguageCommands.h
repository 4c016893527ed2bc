#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// rescan (the script scanner into a help list file), wordlists (the highlighter's word lists).
std::vector<Command> languageCommands();

}  // namespace Cli
