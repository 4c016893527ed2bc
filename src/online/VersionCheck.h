#pragma once

#include "core/Version.h"
#include "online/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// The server's small version files: one decimal number per line. Lines 1-3 are the release; the program's
// and the library's files carry the newest release candidate in lines 4-6.
struct NetVersion {
    TVersion version;           // VERSION 0: no answer
    TVersion releaseCandidate;  // 0.0.0 when the file names none
};

// Reads a version file's body. Fewer than three lines, or a line among 1-3 that is not a number, is no
// answer. Missing lines 4-6 are read as 0; a present but unreadable one makes the whole file no answer,
// as a damaged file should.
NetVersion parseVersionFile(const QByteArray& body, bool withReleaseCandidate);

// What a finished request means: any status outside 100..299, or no answer at all, is no answer.
NetVersion versionFromResponse(const HttpResponse& response, bool withReleaseCandidate);

// Fetches lines 1-3 (`GetNetVersion`) or 1-6 (`GetNewerVersion`) of a version file and hands the result to
// `done` once. Each call has its own release-candidate result, so callers never see another caller's answer.
// With `searchForUpdates` off nothing is sent and `done` gets no answer at once.
void GetNetVersion(HttpClient& client, bool searchForUpdates, const QUrl& url, std::function<void(TVersion)> done);
void GetNewerVersion(HttpClient& client, bool searchForUpdates, const QUrl& url, std::function<void(NetVersion)> done);

// Where the version files and packages are: a folder for the program's packages and version file, one for
// the library and plugin packages, and the page that lists release candidates. Settings keys and defaults
// are in DownloadLocations.cpp; the environment variable MERVALIND_DOWNLOAD_BASE, when set, replaces both
// folders (tests, mirrors).
struct DownloadLocations {
    QString programBase;  // folder, ends with '/'
    QString libraryBase;  // folder, ends with '/'
    QString releaseCandidatePage;

    static constexpr const char* ProgramBaseKey = "online/programDownloads";
    static constexpr const char* LibraryBaseKey = "online/libraryDownloads";
    static constexpr const char* ReleaseCandidateKey = "online/releaseCandidates";
    static constexpr const char* EnvironmentOverride = "MERVALIND_DOWNLOAD_BASE";
    static QString defaultProgramBase();
    static QString defaultLibraryBase();
    static QString defaultReleaseCandidatePage();

    // From stored values (empty: default) and the environment.
    static DownloadLocations resolve(const QString& storedProgram, const QString& storedLibrary,
                                     const QString& storedReleaseCandidates);

    QUrl programVersionFile() const;  // "Mervalind.txt" in the program folder
    QUrl libraryVersionFile() const;  // "Mrv_lib.txt" in the library folder
    // The download base handed to `CheckVersion`: the program folder and the archive stem.
    QString programDownloadStem() const;
};

// The links the notices open.
namespace UpdateLinks {
// DOWNLOADUPDATEURLBIG: base + "_" + major + "_" + minor + ".7z"
QString bigArchive(const QString& base, const TVersion& v);
// The "Update v..." menu item: program folder + "Mervalind" + ("32" for a 32-bit build) + "_a_b.zip"
QString menuArchive(const QString& programBase, int bits, const TVersion& v);
// The main notice label: NEWVERSIONAVAILABLE + ("32") + "_a_b.zip"
QString noticeArchive(const QString& base, int bits, const TVersion& v);
// DOWNLOADUPDATEURLLIB: library folder + "MervalindLib_a_b.7z"
QString libraryArchive(const QString& libraryBase, const TVersion& v);
}  // namespace UpdateLinks

// The texts of the notices.
namespace UpdateTexts {
// " (4.9.0 --> 4.9.1)"
QString versionSuffix(const TVersion& current, const TVersion& newer);
// The question of `CheckVersion`: [1] " " bits "bit v" a.b.c ". " [2] " (v" x.y.z ") " [3]
QString newerVersionQuestion(const QString& line1, const QString& line2, const QString& line3, int bits,
                             const TVersion& current, const TVersion& newer);
}  // namespace UpdateTexts

// The colours of the "UP" and "RC" labels while they blink: a counter runs 0..511; each step says the
// background, the text colour (RGB, 0xRRGGBB) and when the next step comes.
struct BlinkStep {
    unsigned background = 0;
    unsigned text = 0;
    int nextMs = 20;
};
BlinkStep blinkStep(int counter);
