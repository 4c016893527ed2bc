#pragma once

#include <QByteArray>

namespace Script {

// The Gothic 2 engine's script functions that the game's compiler knows and that the externals file shipped
// with the scripts lacks or states for an older engine, as script declarations. The checker declares them
// before any file; the externals file adds the rest.
const QByteArray& engineExternalsText();

}  // namespace Script
