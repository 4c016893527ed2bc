/*
 * Runs every command: Cli::run gets the arguments without the program name and writes to stdout
 * and stderr, which are flushed before its code is returned.
 */
#include "cli/Cli.h"
#include "cli/GameDataCommands.h"
#include "platform/QtAudio.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The picture plug-ins (JPEG and others) are found through the application object.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Cli::Io io{out, err};
    // Each audio output a command asks for is a Qt one, with the caller's silent flag passed on as
    // allowed.
    Cli::setAudioOutputFactory([](bool silent) -> std::unique_ptr<AudioOutput> {
        auto output = std::make_unique<QtAudioOutput>();
        output->setSilentAllowed(silent);
        return output;
    });
    const int code = Cli::run(app.arguments().mid(1), io);
    out.flush();
    err.flush();
    return code;
}
