/*
 * Starts the game or its editor for a mod and undoes the file changes that starting needs. launch
 * parses the mod's INI and checks every precondition. It then records a State in a JSON journal
 * before it changes anything. After that it moves the mod archives into Data, copies the INI to
 * its Base name, swaps in the mod's VDFS dump, may start a helper program first, and starts the
 * game. undo reverses these steps from a State. restore runs undo once poll sees the process gone.
 * recover runs it from the journal at the next start. active_ and state_ hold the running launch.
 */
#include "gamedata/start/GameLaunch.h"

#include "core/GamePaths.h"
#include "core/TextFile.h"
#include "documents/FolderView.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace GameStart {

namespace {

// The rest of the line after the first `key` (anywhere, any letter case) and the next "=" after it.
QString valueAfter(const QString& text, QLatin1StringView key)
{
    // Example: with key "VDF", the text "VDF=a.mod b.mod" gives "a.mod b.mod". The key can match
    // inside a longer word, and the '=' may stand on a later line, in which case the value comes
    // from that line.
    const qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype eq = text.indexOf(u'=', at + key.size());
    if (eq < 0)
        return {};
    qsizetype end = eq + 1;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return text.mid(eq + 1, end - eq - 1);
}

QString upperExtension(const QString& name)
{
    // The result keeps the dot and is upper-cased: "Mod.mod" gives ".MOD", and a name without a
    // dot gives an empty string.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

bool isBareName(const QString& name)
{
    // True only for a single path component. Empty names, ".", ".." and anything containing either
    // slash are rejected, so the name cannot lead out of the folder it is joined to.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

QStringList modsIn(const QString& folder)
{
    QStringList names;
    // Hidden and system files are included but names starting with a dot are skipped. Extensions
    // match in any letter case, results are sorted by name, and a missing folder gives an empty
    // list.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& e : entries)
        if (!e.fileName().startsWith(u'.') && upperExtension(e.fileName()) == u".MOD")
            names << e.fileName();
    return names;
}

QByteArray fileBytes(const QString& path)
{
    const auto r = TextFile::readBytes(path);
    // A failed read gives an empty array.
    return r.ok() ? r.value : QByteArray();
}

QJsonArray toJson(const QStringList& list)
{
    QJsonArray a;
    for (const QString& s : list)
        a.append(s);
    return a;
}

QStringList fromJson(const QJsonValue& v)
{
    QStringList list;
    // A value that is not an array gives an empty list; elements that are not strings become empty
    // strings.
    for (const QJsonValue& e : v.toArray())
        list << e.toString();
    return list;
}

}  // namespace

ModIni readModIni(const QString& iniText, const QString& gameFolder)
{
    ModIni mod;
    const QString vdf = valueAfter(iniText, QLatin1StringView("VDF"));
    // Four characters would be ".mod" alone. A value such as "x.mod" passes, and each
    // space-separated word must then be a bare ".mod" name that exists in Data/ModVDF.
    if (vdf.size() > 4) {
        const QString modVdf = GamePaths::resolve(gameFolder, QStringLiteral("Data/ModVDF"));
        for (const QString& word : vdf.split(u' ', Qt::SkipEmptyParts)) {
            if (!isBareName(word) || upperExtension(word) != u".MOD")
                continue;
            const QString path = GamePaths::resolve(modVdf, word);
            // The archive's own spelling: the move renames exactly this file.
            if (QFileInfo(path).isFile())
                mod.archives << QFileInfo(path).fileName();
        }
    }
    QString base;
    // Spaces and unprintable characters are dropped, so "Base = My Mod.ini\r" gives "MyMod.ini". A
    // Base that does not end in ".ini" is ignored entirely.
    for (const QChar c : valueAfter(iniText, QLatin1StringView("Base")))
        if (c.isPrint() && c != u' ')
            base += c;
    if (upperExtension(base) == u".INI") {
        if (isBareName(base) && !base.startsWith(u'.'))
            mod.base = base;
        else
            mod.baseProblem = QStringLiteral(
                                  "The Base key \"%1\" is not a plain file name in System; the mod was "
                                  "not started.")
                                  .arg(base);
    }
    return mod;
}

QString programName(bool gothic2, bool spacer)
{
    // Four cases: the second game's editor or executable, or the first game's editor or mod
    // executable.
    if (gothic2)
        return spacer ? QStringLiteral("Spacer2.exe") : QStringLiteral("Gothic2.exe");
    return spacer ? QStringLiteral("Spacer.exe") : QStringLiteral("GothicMod.exe");
}

QString zSpyRelativePath(bool gothic2)
{
    return gothic2 ? QStringLiteral("_work/tools/zSpy/zSpy.exe") : QStringLiteral("system/zSpy.exe");
}

QStringList commandLine(const QString& gameIni, const TGothic& o)
{
    // The first argument always names the INI the game reads; the other arguments follow the
    // options in a fixed order. A ZSPY level of 5 adds "-zlog:5,s".
    QStringList args{QStringLiteral("-game:") + gameIni};
    if (o.REPARSE)
        args << QStringLiteral("-zreparse");
    if (o.WINDOW)
        args << QStringLiteral("-zwindow");
    if (o.NOMUSIC)
        args << QStringLiteral("-znomusic");
    if (o.NOSOUND)
        args << QStringLiteral("-znosound");
    if (o.ZSPY > 0)
        args << QStringLiteral("-zlog:%1,s").arg(o.ZSPY);
    if (o.CONVERTTEXTURES)
        args << QStringLiteral("ztexconvert");
    if (o.CONVERTDATA)
        args << QStringLiteral("-zautoconvertdata");
    if (o.CONVERTALL)
        args << QStringLiteral("-zconvertall");
    if (o.VDFSPHYSFIRST)
        args << QStringLiteral("-vdfs:physicalfirst");
    if (o.FPSLIMIT)
        args << QStringLiteral("-zmaxframerate:50");
    return args;
}

// Everything a launch changed, as written to the journal.
struct GameLauncher::State {
    QString gameFolder;
    QString iniPath;  // the mod's INI; the Base copy is compared with it before it is deleted
    bool gothic2 = true;
    QStringList dataModsBefore;  // the ".mod" archives of Data before the launch
    QString baseCreated;         // the Base copy this launch made
    QString vdfsOrig;            // VDFS.DMP
    QString vdfsMod;             // the mod's own dump
    bool vdfsSwapped = false;    // VDFS.DMP holds the mod's dump
    bool vdfsOrigExisted = false;
    QString vdfsBackup;  // VDFS.DMP as it was before the swap
    // Stays 0 until the game has started, so recover treats a journal with 0 as a launch that
    // never got going.
    qint64 processId = 0;

    QJsonObject toJson() const
    {
        // processId is stored as a string, so the whole 64-bit value survives JSON, whose numbers
        // Qt reads as doubles.
        return {{"gameFolder", gameFolder},
                {"ini", iniPath},
                {"gothic2", gothic2},
                {"dataModsBefore", GameStart::toJson(dataModsBefore)},
                {"baseCreated", baseCreated},
                {"vdfsOrig", vdfsOrig},
                {"vdfsMod", vdfsMod},
                {"vdfsSwapped", vdfsSwapped},
                {"vdfsOrigExisted", vdfsOrigExisted},
                {"vdfsBackup", vdfsBackup},
                {"processId", QString::number(processId)}};
    }
    static State fromJson(const QJsonObject& o)
    {
        State s;
        s.gameFolder = o.value("gameFolder").toString();
        s.iniPath = o.value("ini").toString();
        // A missing key falls back to true, the same as the field's default.
        s.gothic2 = o.value("gothic2").toBool(true);
        s.dataModsBefore = GameStart::fromJson(o.value("dataModsBefore"));
        s.baseCreated = o.value("baseCreated").toString();
        s.vdfsOrig = o.value("vdfsOrig").toString();
        s.vdfsMod = o.value("vdfsMod").toString();
        s.vdfsSwapped = o.value("vdfsSwapped").toBool();
        s.vdfsOrigExisted = o.value("vdfsOrigExisted").toBool();
        s.vdfsBackup = o.value("vdfsBackup").toString();
        s.processId = o.value("processId").toString().toLongLong();
        return s;
    }
};

GameLauncher::GameLauncher(ProcessRunner& runner, QString journalFile)
    : delay([](int ms) { QThread::msleep(ulong(ms)); }), runner_(runner), journal_(std::move(journalFile))
{
}

bool GameLauncher::writeJournal(const State& s, QString* error) const
{
    // Creates the journal's folder first. error is filled only when a pointer is given; the return
    // value alone tells whether writing succeeded.
    QDir().mkpath(QFileInfo(journal_).absolutePath());
    const QString e = TextFile::writeBytes(journal_, QJsonDocument(s.toJson()).toJson());
    if (!e.isEmpty() && error)
        *error = QStringLiteral("The launch journal could not be written, so nothing was changed: ") + e;
    return e.isEmpty();
}

LaunchResult GameLauncher::launch(const LaunchRequest& request)
{
    LaunchResult result;
    auto fail = [&result](const QString& why) {
        result.error = why;
        return result;
    };
    // Preconditions are checked before the first write. From writeJournal on, every failure goes
    // through undoWith so the files are put back before launch returns.
    if (active_)
        return fail(
            QStringLiteral("A game started from here is still running; a second one is not started until "
                           "it ends and its files are put back."));
    // A leftover journal is settled first. recover either takes over a game that is still running,
    // which sets active_, or undoes that game's changes.
    if (QFileInfo::exists(journal_)) {
        const RestoreReport r = recover();
        if (active_)
            return fail(QStringLiteral("A game started earlier is still running; a second one is not started."));
        if (!r.problems.isEmpty())
            return fail(QStringLiteral("An earlier launch could not be undone completely:\n") + r.problems.join(u'\n'));
    }
    if (request.gameFolder.isEmpty() || !QFileInfo(request.gameFolder).isDir())
        return fail(QStringLiteral("The game folder \"%1\" does not exist.").arg(request.gameFolder));
    if (!isBareName(request.iniName))
        return fail(QStringLiteral("\"%1\" is not an INI file name in System.").arg(request.iniName));

    const QString system = GamePaths::resolve(request.gameFolder, QStringLiteral("System"));
    const QString iniPath = GamePaths::resolve(system, request.iniName);
    // The INI is read twice: the raw bytes to compare with an existing Base file, and the decoded
    // text to parse the keys.
    const auto iniBytes = TextFile::readBytes(iniPath);
    if (!iniBytes.ok())
        return fail(iniBytes.error);
    const auto iniText = TextFile::readText(iniPath);
    if (!iniText.ok())
        return fail(iniText.error);
    const ModIni mod = readModIni(iniText.value.text, request.gameFolder);
    if (!mod.baseProblem.isEmpty())
        return fail(mod.baseProblem);

    const QString program = GamePaths::resolve(system, programName(request.gothic2, request.options.SPACER));
    if (!QFileInfo(program).isFile())
        return fail(QStringLiteral("%1 was not found.").arg(QDir::toNativeSeparators(program)));
    QString zSpy;
    if (request.options.ZSPY > 0) {
        zSpy = GamePaths::resolve(request.gameFolder, zSpyRelativePath(request.gothic2));
        if (!QFileInfo(zSpy).isFile())
            return fail(QStringLiteral("%1 was not found.").arg(QDir::toNativeSeparators(zSpy)));
    }

    // The INI the game is told about; a Base copy is made only where no file stands, or where an identical
    // copy stands already (which is used and left in place).
    QString gameIni = QFileInfo(iniPath).fileName();
    QString baseToCreate;
    if (!mod.base.isEmpty()) {
        gameIni = mod.base;
        const QString target = GamePaths::resolve(system, mod.base);
        // canonicalFilePath is empty for a missing file, so a missing target never equals the INI.
        // A Base that names the INI itself needs no copy.
        if (QFileInfo(target).canonicalFilePath() != QFileInfo(iniPath).canonicalFilePath()) {
            // isSymLink also catches a dangling link, which exists() reports as missing because it
            // follows the link.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
                if (fileBytes(target) != iniBytes.value)
                    return fail(QStringLiteral("The mod's Base key names System\\%1, which exists and is another "
                                               "file; it is left as it is and the mod was not started.")
                                    .arg(QFileInfo(target).fileName()));
            } else {
                baseToCreate = target;
            }
        }
    }

    State s;
    s.gameFolder = request.gameFolder;
    s.iniPath = iniPath;
    s.gothic2 = request.gothic2;
    // A snapshot of Data taken before the archives move in; undo sends back only the archives that
    // are not in this list.
    s.dataModsBefore = modsIn(GamePaths::resolve(request.gameFolder, QStringLiteral("Data")));
    s.baseCreated = baseToCreate;
    if (request.gothic2) {
        s.vdfsOrig = GamePaths::resolve(request.gameFolder, QStringLiteral("VDFS.DMP"));
        // Named after the INI the game is told about: a Base of "MyMod.ini" gives vdfs_MyMod.dmp
        // in the game folder.
        s.vdfsMod =
            GamePaths::resolve(request.gameFolder, QStringLiteral("vdfs_") + QFileInfo(gameIni).completeBaseName() +
                                                       QStringLiteral(".dmp"));
        s.vdfsOrigExisted = QFileInfo::exists(s.vdfsOrig);
        // The swap happens only when the mod has its own dump. An existing VDFS.DMP is then backed
        // up beside the journal.
        if (QFileInfo(s.vdfsMod).isFile()) {
            s.vdfsSwapped = true;
            if (s.vdfsOrigExisted)
                s.vdfsBackup = QFileInfo(journal_).absolutePath() + QStringLiteral("/VDFS.DMP.bak");
        }
    }
    QString error;
    // Written before any file changes, so a launch interrupted part-way still leaves a record that
    // recover can undo.
    if (!writeJournal(s, &error))
        return fail(error);

    auto undoWith = [&](const QString& why) {
        // Calls undo with gameEnded false, which reverses the swap instead of saving the dump
        // back. Any problems undo meets are appended below the reason.
        const RestoreReport r = undo(s, false);
        return fail(r.problems.isEmpty() ? why : why + u'\n' + r.problems.join(u'\n'));
    };

    const QStringList failedMoves = FolderView::MoveModFiles(request.gameFolder, true, mod.archives);
    if (!failedMoves.isEmpty())
        return undoWith(QStringLiteral("These archives could not be moved: %1. Everything was put back.")
                            .arg(failedMoves.join(QStringLiteral(", "))));
    if (!baseToCreate.isEmpty() && !QFile::copy(iniPath, baseToCreate))
        return undoWith(QStringLiteral("System\\%1 could not be written. Everything was put back.").arg(mod.base));
    if (s.vdfsSwapped) {
        if (!s.vdfsBackup.isEmpty()) {
            QFile::remove(s.vdfsBackup);  // the previous launch's backup, ours
            if (!QFile::copy(s.vdfsOrig, s.vdfsBackup))
                return undoWith(
                    QStringLiteral("VDFS.DMP could not be backed up, so it was not replaced. Everything "
                                   "was put back."));
        }
        const auto dump = TextFile::readBytes(s.vdfsMod);
        // A failed read passes its error on; an empty string from writeBytes means success.
        const QString e = dump.ok() ? TextFile::writeBytes(s.vdfsOrig, dump.value) : dump.error;
        if (!e.isEmpty())
            return undoWith(e + QStringLiteral("\nEverything was put back."));
    }

    if (!zSpy.isEmpty()) {
        ProcessRequest spy;
        spy.program = zSpy;
        spy.workingFolder = QFileInfo(zSpy).absolutePath();
        const ProcessResult r = runner_.run(spy);
        if (!r.started)
            return undoWith(QStringLiteral("zSpy did not start: %1. Everything was put back.").arg(r.error));
        if (delay)
            delay(kZSpyDelayMs);
    }

    ProcessRequest game;
    game.program = program;
    game.arguments = commandLine(gameIni, request.options);
    game.workingFolder = system;
    const ProcessResult r = runner_.run(game);
    if (!r.started)
        return undoWith(QStringLiteral("%1 did not start: %2. Everything was put back.")
                            .arg(QFileInfo(program).fileName(), r.error));
    // From here on the launch counts as active, and launch refuses another one until poll or
    // restore has run undo.
    s.processId = r.processId;
    writeJournal(s, nullptr);  // the journal without the id still undoes the launch at the next start
    state_ = std::make_shared<State>(s);
    active_ = true;
    result.started = true;
    // The program path followed by its arguments, for the caller to show.
    result.program = QStringList{program} + game.arguments;
    return result;
}

RestoreReport GameLauncher::poll()
{
    // Meant to be called repeatedly. It returns an empty report while the game runs or no launch
    // is active, and restores once the process is gone.
    if (!active_ || runner_.isRunning(state_->processId))
        return {};
    return restore();
}

RestoreReport GameLauncher::restore()
{
    if (!active_)
        return {};
    // active_ and state_ are cleared before undo runs, so a second call returns an empty report.
    // gameEnded true keeps the dump the game left.
    active_ = false;
    const State s = *state_;
    state_.reset();
    return undo(s, true);
}

RestoreReport GameLauncher::recover()
{
    if (active_ || !QFileInfo::exists(journal_))
        return {};
    const auto bytes = TextFile::readBytes(journal_);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.value, &parseError);
    // A journal without a gameFolder is handled the same way as one that cannot be parsed.
    if (!bytes.ok() || !doc.isObject() || doc.object().value("gameFolder").toString().isEmpty()) {
        // Kept aside for the user to look at; it no longer blocks a launch.
        const QString aside = journal_ + QStringLiteral(".unreadable");
        // An older ".unreadable" copy is removed first because QFile::rename does not overwrite an
        // existing file.
        QFile::remove(aside);
        QFile::rename(journal_, aside);
        RestoreReport r;
        r.problems << QStringLiteral("The launch journal could not be read; it was kept as %1.")
                          .arg(QDir::toNativeSeparators(aside));
        return r;
    }
    const State s = State::fromJson(doc.object());
    // A game that is still running is taken over, so poll restores it later. A zero id means the
    // game never started, so undo runs as it would for a failed launch.
    if (s.processId > 0 && runner_.isRunning(s.processId)) {
        state_ = std::make_shared<State>(s);
        active_ = true;
        return {};
    }
    return undo(s, s.processId > 0);
}

RestoreReport GameLauncher::undo(const State& s, bool gameEnded)
{
    RestoreReport report;
    report.restored = true;
    auto problem = [&report](const QString& p) { report.problems << p; };

    if (s.gothic2 && !s.vdfsOrig.isEmpty()) {
        if (gameEnded) {
            // The mod keeps its own archive index dump, as the game left it.
            if (QFileInfo(s.vdfsOrig).isFile()) {
                const auto dump = TextFile::readBytes(s.vdfsOrig);
                const QString e = dump.ok() ? TextFile::writeBytes(s.vdfsMod, dump.value) : dump.error;
                if (!e.isEmpty())
                    problem(e);
            }
        } else if (s.vdfsSwapped) {
            if (!s.vdfsOrigExisted) {
                QFile::remove(s.vdfsOrig);
            } else if (QFileInfo(s.vdfsBackup).isFile()) {
                const auto before = TextFile::readBytes(s.vdfsBackup);
                const QString e = before.ok() ? TextFile::writeBytes(s.vdfsOrig, before.value) : before.error;
                if (!e.isEmpty())
                    problem(e + QStringLiteral(" (the earlier VDFS.DMP is kept in %1)")
                                    .arg(QDir::toNativeSeparators(s.vdfsBackup)));
            }
        }
    }

    if (!s.baseCreated.isEmpty() && QFileInfo::exists(s.baseCreated)) {
        // The Base copy is deleted only if it still matches the INI byte for byte; otherwise it is
        // kept and reported.
        if (fileBytes(s.baseCreated) == fileBytes(s.iniPath)) {
            if (!QFile::remove(s.baseCreated))
                problem(QStringLiteral("%1 could not be deleted.").arg(QDir::toNativeSeparators(s.baseCreated)));
        } else {
            problem(QStringLiteral("%1 was changed while the game ran and is kept.")
                        .arg(QDir::toNativeSeparators(s.baseCreated)));
        }
    }

    // The archives go back to where they were before the launch.
    const QString data = GamePaths::resolve(s.gameFolder, QStringLiteral("Data"));
    const QString modVdf = GamePaths::resolve(s.gameFolder, QStringLiteral("Data/ModVDF"));
    const QStringList now = modsIn(data);
    // A ".mod" in Data now that was not there before moves to Data/ModVDF, unless a file of that
    // name already stands there. For example, with before [a.mod] and now [a.mod, x.mod], only
    // x.mod moves.
    for (const QString& name : now) {
        if (s.dataModsBefore.contains(name))
            continue;
        const QString to = modVdf + u'/' + name;
        if (QFileInfo::exists(to))
            problem(QStringLiteral("Data\\%1 stays: Data\\ModVDF has a file of that name.").arg(name));
        else if (!QFile::rename(data + u'/' + name, to))
            problem(QStringLiteral("Data\\%1 could not be moved back to Data\\ModVDF.").arg(name));
    }
    for (const QString& name : s.dataModsBefore) {
        // An archive that was in Data before the launch but now exists only in ModVDF goes back to
        // Data.
        if (now.contains(name) || !QFileInfo::exists(modVdf + u'/' + name))
            continue;
        if (!QFile::rename(modVdf + u'/' + name, data + u'/' + name))
            problem(QStringLiteral("Data\\ModVDF\\%1 could not be moved back to Data.").arg(name));
    }

    // What could not be put back is reported now; a journal kept for it would only block every later launch.
    QFile::remove(journal_);
    return report;
}

}  // namespace GameStart
