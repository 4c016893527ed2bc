#pragma once

#include "cli/Cli.h"

namespace Cli {
// "spell", "letters to-pseudo|from-pseudo".
std::vector<Command> spellCommands();
// "packages", "unpack".
std::vector<Command> packageCommands();
}  // namespace Cli
