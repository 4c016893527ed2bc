#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// npcs create and camp check: the batch NPC creator and the camp file reader without their windows.
std::vector<Command> npcCommands();

}  // namespace Cli
