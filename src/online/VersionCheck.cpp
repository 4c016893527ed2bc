/*
 * Reads version files fetched over HTTP and builds the server locations, archive links and notice
 * texts for the update checks. A version file holds one number per line: three for the version,
 * then up to three for a release candidate. versionFromResponse rejects failed or non-2xx replies
 * before parsing, and the two Get functions call their callback with an empty result when
 * searching is off. DownloadLocations::resolve picks stored or built-in bases and lets an
 * environment variable override them. The UpdateLinks helpers put only major and minor into
 * archive names.
 */
#include "online/VersionCheck.h"

#include <QStringList>

#include <memory>

namespace {

// out is left untouched on failure; surrounding spaces are allowed, an empty line is not.
bool readNumber(const QString& line, int& out)
{
    bool ok = false;
    const int v = line.trimmed().toInt(&ok);
    if (ok)
        out = v;
    return ok;
}

// Appends a slash so file names can be joined straight on; an empty string stays empty.
QString folder(QString s)
{
    s = s.trimmed();
    if (!s.isEmpty() && !s.endsWith(u'/'))
        s += u'/';
    return s;
}

}  // namespace

NetVersion parseVersionFile(const QByteArray& body, bool withReleaseCandidate)
{
    NetVersion result;
    // Line ends are normalised, so CRLF, CR and LF files all parse alike.
    QString text = QString::fromLatin1(body);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Only one trailing empty line is dropped. For example, "1\r\n2\r\n3\r\n" becomes 1, 2, 3; a
    // blank line between numbers fails parsing.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 3)
        return {};
    TVersion v;
    if (!readNumber(lines[0], v.VERSION) || !readNumber(lines[1], v.SUBVERSION) ||
        !readNumber(lines[2], v.SUBSUBVERSION))
        return {};
    TVersion rc;
    if (withReleaseCandidate) {
        int* parts[] = {&rc.VERSION, &rc.SUBVERSION, &rc.SUBSUBVERSION};
        for (int i = 0; i < 3; ++i) {
            // Missing candidate lines leave those parts at their default, but a line that is
            // present and not a number rejects the whole file.
            if (3 + i < lines.size() && !readNumber(lines[3 + i], *parts[i]))
                return {};
        }
    }
    result.version = v;
    result.releaseCandidate = rc;
    return result;
}

NetVersion versionFromResponse(const HttpResponse& response, bool withReleaseCandidate)
{
    // Only a completed request with status 100 to 299 is parsed; anything else yields the empty
    // result.
    if (!response.ok || response.status < 100 || response.status >= 300)
        return {};
    return parseVersionFile(response.body, withReleaseCandidate);
}

void GetNetVersion(HttpClient& client, bool searchForUpdates, const QUrl& url, std::function<void(TVersion)> done)
{
    // Here the callback runs at once, before this function returns, rather than later from the
    // client.
    if (!searchForUpdates) {
        done(TVersion{});
        return;
    }
    client.get(url, [done = std::move(done)](const HttpResponse& r) { done(versionFromResponse(r, false).version); });
}

void GetNewerVersion(HttpClient& client, bool searchForUpdates, const QUrl& url, std::function<void(NetVersion)> done)
{
    if (!searchForUpdates) {
        done(NetVersion{});
        return;
    }
    client.get(url, [done = std::move(done)](const HttpResponse& r) { done(versionFromResponse(r, true)); });
}

// ---------------------------------------------------------------- where the files are

QString DownloadLocations::defaultProgramBase()
{
    return QStringLiteral("https://mervalind.net/downloads/");
}

QString DownloadLocations::defaultLibraryBase()
{
    return QStringLiteral("https://mervalind.net/downloads/library/");
}

QString DownloadLocations::defaultReleaseCandidatePage()
{
    return QStringLiteral("https://mervalind.net/forum/releases/");
}

DownloadLocations DownloadLocations::resolve(const QString& storedProgram, const QString& storedLibrary,
                                             const QString& storedReleaseCandidates)
{
    DownloadLocations d;
    // A blank stored value falls back to the built-in base; both bases end in a slash.
    d.programBase = folder(storedProgram.trimmed().isEmpty() ? defaultProgramBase() : storedProgram);
    d.libraryBase = folder(storedLibrary.trimmed().isEmpty() ? defaultLibraryBase() : storedLibrary);
    d.releaseCandidatePage =
        storedReleaseCandidates.trimmed().isEmpty() ? defaultReleaseCandidatePage() : storedReleaseCandidates.trimmed();
    // The environment override replaces both the program and the library base, but not the release
    // candidate page.
    const QString env = qEnvironmentVariable(EnvironmentOverride).trimmed();
    if (!env.isEmpty()) {
        d.programBase = folder(env);
        d.libraryBase = folder(env);
    }
    return d;
}

QUrl DownloadLocations::programVersionFile() const
{
    return QUrl(programBase + QStringLiteral("Mervalind.txt"));
}

QUrl DownloadLocations::libraryVersionFile() const
{
    return QUrl(libraryBase + QStringLiteral("Mrv_lib.txt"));
}

QString DownloadLocations::programDownloadStem() const
{
    return programBase + QStringLiteral("Mervalind");
}

// ---------------------------------------------------------------- links and texts

namespace UpdateLinks {

static QString majorMinor(const TVersion& v)
{
    // Only major and minor: version 1.2.3 gives "_1_2", so every patch of 1.2 shares one archive
    // name.
    return QStringLiteral("_%1_%2").arg(v.VERSION).arg(v.SUBVERSION);
}

QString bigArchive(const QString& base, const TVersion& v)
{
    return base + majorMinor(v) + QStringLiteral(".7z");
}

QString menuArchive(const QString& programBase, int bits, const TVersion& v)
{
    // For a 32-bit build at version 1.2.3, "32" goes before the version, giving programBase + name
    // + "32_1_2.zip".
    return programBase + QStringLiteral("Mervalind") + (bits == 32 ? QStringLiteral("32") : QString()) + majorMinor(v) +
           QStringLiteral(".zip");
}

QString noticeArchive(const QString& base, int bits, const TVersion& v)
{
    // Like menuArchive, but the base already holds the file's stem.
    return base + (bits == 32 ? QStringLiteral("32") : QString()) + majorMinor(v) + QStringLiteral(".zip");
}

QString libraryArchive(const QString& libraryBase, const TVersion& v)
{
    return libraryBase + QStringLiteral("MervalindLib") + majorMinor(v) + QStringLiteral(".7z");
}

}  // namespace UpdateLinks

namespace UpdateTexts {

static QString dotted(const TVersion& v)
{
    return QStringLiteral("%1.%2.%3").arg(v.VERSION).arg(v.SUBVERSION).arg(v.SUBSUBVERSION);
}

QString versionSuffix(const TVersion& current, const TVersion& newer)
{
    return QStringLiteral(" (") + dotted(current) + QStringLiteral(" --> ") + dotted(newer) + QStringLiteral(")");
}

QString newerVersionQuestion(const QString& line1, const QString& line2, const QString& line3, int bits,
                             const TVersion& current, const TVersion& newer)
{
    return line1 + QStringLiteral(" ") + QString::number(bits) + QStringLiteral("bit v") + dotted(current) +
           QStringLiteral(". ") + line2 + QStringLiteral(" (v") + dotted(newer) + QStringLiteral(") ") + line3;
}

}  // namespace UpdateTexts

BlinkStep blinkStep(int counter)
{
    BlinkStep s;
    // Packs the colour as 0xRRGGBB.
    const auto rgb = [](int r, int g, int b) { return unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b); };
    // Counter 0 to 255 fades the background from red toward cyan; for example, 100 gives (155,
    // 100, 100), on black text, every 20 ms.
    if (counter >= 0 && counter <= 255) {
        s.background = rgb(255 - counter, counter, counter);
        s.text = 0;
        s.nextMs = 20;
    } else if (counter >= 256 && counter <= 510) {
        s.background = rgb(counter - 255, 511 - counter, 511 - counter);
        s.text = 0;
        s.nextMs = 20;
    } else {
        s.background = rgb(255, 0, 0);
        s.text = rgb(255, 255, 255);
        s.nextMs = 5000;
    }
    return s;
}
