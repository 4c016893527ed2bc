#pragma once

#include "cli/Cli.h"

#include <vector>

#include "core/Language.h"
#include "language/checks/SyntaxResults.h"

namespace Cli {

// check (the advanced or the old syntax check over files and folders), search (search in the files of a folder).
std::vector<Command> checkCommands();

// The English language file beside the program (MERVALIND_LANGUAGE_FILE names another), so the commands'
// messages read as in the program's result panel.
LanguageText englishLines();

// The result lines that lead somewhere, each with its file and line in front ("path:12: (line 12) text").
void printResults(const SyntaxResults& results, Io& io);

}  // namespace Cli
