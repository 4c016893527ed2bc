#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// texts export / texts import, ou-export / ou-import and speakers: the translation tools without windows.
std::vector<Command> translationCommands();

}  // namespace Cli
