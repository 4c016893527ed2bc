#pragma once

#include "cli/Cli.h"
#include "platform/AudioPlayer.h"

#include <functional>
#include <memory>
#include <vector>

namespace Cli {

// vdf list / extract, tex info / convert, zen plan / update / repair, play.
std::vector<Command> gameDataCommands();

// Where "play" gets its sound output: the program sets Qt Multimedia, the tests a recording fake. `silent` asks
// for an output that plays even without a sound device (the back end decodes into nothing).
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>(bool silent)>;
void setAudioOutputFactory(AudioOutputFactory factory);

}  // namespace Cli
