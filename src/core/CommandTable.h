#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

// Commands by the main window's action id (menu entries, tool-bar buttons, context-menu twins).
using CommandTable = std::vector<std::pair<QString, std::function<void()>>>;
