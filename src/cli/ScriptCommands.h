#pragma once

#include "cli/Cli.h"

#include <vector>

namespace Cli {

// parse (syntax errors of script files and .src lists).
std::vector<Command> scriptCommands();

// check --semantic: the lists resolved, every file parsed, symbols and types checked.
int semanticCheck(const QStringList& arguments, Io& io);

}  // namespace Cli
