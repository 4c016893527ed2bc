/*
 * Implements the "packages" and "unpack" commands that packageCommands registers. packages reads
 * each package's installed version from the program folder or from --app-dir. With --check it also
 * fetches each package's version file from the library server and prints a download link when the
 * server's version is newer. unpack passes an archive and a target folder to Un7zip and reports
 * how many files it wrote. Both commands return 2 for bad arguments, and unpack returns 1 when
 * unpacking fails.
 */
#include "cli/SpellCommands.h"

#include "online/HttpClient.h"
#include "online/Packages.h"
#include "online/Unpacker.h"
#include "online/VersionCheck.h"

#include <QCoreApplication>
#include <QDir>

namespace Cli {

namespace {

QString programFolder()
{
    // applicationDirPath needs a QCoreApplication instance, so without one the current folder is
    // used; both results end in a slash so names can be appended directly.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                        : QDir::currentPath() + QLatin1Char('/');
}

int packages(const QStringList& args, Io& io)
{
    Options options(args);
    const bool check = options.flag(QStringLiteral("--check"));
    QString folder = programFolder();
    options.value(QStringLiteral("--app-dir"), &folder);
    const QStringList rest = options.positional();
    if (!options.error().isEmpty() || !rest.isEmpty()) {
        io.err << "mervalind-cli packages: "
               << (options.error().isEmpty() ? QStringLiteral("unexpected arguments") : options.error()) << '\n';
        return 2;
    }
    // A folder given with --app-dir may lack the trailing slash, so one is added to match the form
    // programFolder returns.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const DownloadLocations where = DownloadLocations::resolve({}, {}, {});
    QtHttpClient client;
    for (int i = 0; i < Packages::Count; ++i) {
        const TVersion installed = Packages::GetPluginInstalledVersion(folder, i);
        io.out << Packages::GetPluginName(i) << ": " << Packages::installedText(installed);
        if (check) {
            // The server is asked only with --check, with one request per package, built from the
            // resolved libraryBase and that package's version file name.
            const NetVersion online = versionFromResponse(
                fetchAndWait(client, QUrl(where.libraryBase + Packages::serverVersionFile(i))), false);
            io.out << "  server: " << VersionToStr(online.version);
            // A link is printed only when the server reported a nonzero VERSION that is greater
            // than the installed one; otherwise only the server's version is shown.
            if (online.version.VERSION != 0 && IsGreaterVersion(online.version, installed)) {
                io.out << "  newer: " << Packages::GetPluginDownloadLink(where.libraryBase, i, online.version);
            }
        }
        io.out << '\n';
    }
    return 0;
}

int unpack(const QStringList& args, Io& io)
{
    Options options(args);
    UnpackOptions unpackOptions;
    unpackOptions.replaceExisting = options.flag(QStringLiteral("--replace"));
    const QStringList rest = options.positional();
    // Exactly two positionals are required, the archive first and the target folder second;
    // --replace sets replaceExisting for the unpacker.
    if (!options.error().isEmpty() || rest.size() != 2) {
        io.err << "mervalind-cli unpack: give an archive and a folder\n";
        return 2;
    }
    const UnpackResult r = Un7zip(rest[0], rest[1], unpackOptions);
    if (!r.ok()) {
        io.err << "mervalind-cli unpack: " << r.error << '\n';
        return 1;
    }
    io.out << r.written.size() << " files unpacked into " << QDir::toNativeSeparators(rest[1]) << '\n';
    return 0;
}

}  // namespace

std::vector<Command> packageCommands()
{
    return {
        {QStringLiteral("packages"), QStringLiteral("[--check] [--app-dir D]"),
         QStringLiteral("Lists the installed library and plugin packages; --check adds the server's versions"),
         packages},
        {QStringLiteral("unpack"), QStringLiteral("[--replace] <archive> <folder>"),
         QStringLiteral("Unpacks a 7z package safely (no paths outside the folder, no links)"), unpack},
    };
}

}  // namespace Cli
