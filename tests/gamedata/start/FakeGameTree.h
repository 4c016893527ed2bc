#pragma once

// A small game folder made by each test. Its "programs" are shell scripts: each appends its name, working
// folder, arguments and the active archives to a log beside the tree, then lives for a set time.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

class FakeGameTree {
public:
    FakeGameTree() { QDir(root()).mkpath(QStringLiteral("game")); }

    QString root() const { return dir_.path(); }
    QString game() const { return dir_.path() + QStringLiteral("/game"); }
    QString log() const { return dir_.path() + QStringLiteral("/programs.log"); }
    QString journal() const { return dir_.path() + QStringLiteral("/state/launch.json"); }

    void write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = game() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray read(const QString& relative) const
    {
        QFile f(game() + u'/' + relative);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(game() + u'/' + relative); }

    // A program that logs how it was started and then runs for `seconds`.
    void program(const QString& relative, double seconds = 0) const
    {
        const QString script = QStringLiteral(
                                   "#!/bin/sh\n"
                                   "{ echo \"program $(basename \"$0\")\"; echo \"cwd $(pwd)\";\n"
                                   "  for a in \"$@\"; do echo \"arg $a\"; done;\n"
                                   "  echo \"data $(ls '%1/Data' | tr '\\n' ' ')\";\n"
                                   "  echo \"system $(ls '%1/System' | tr '\\n' ' ')\"; } >> '%2'\n"
                                   "sleep %3\n")
                                   .arg(game(), log())
                                   .arg(seconds);
        write(relative, script.toUtf8());
        QFile::setPermissions(game() + u'/' + relative, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                            QFile::ReadUser | QFile::ExeUser);
    }

    QStringList logLines() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Every file of the game folder with its bytes, and every folder: two snapshots compare equal only when
    // nothing was added, removed, moved or changed.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(game(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(game()).relativeFilePath(path);
            if (QFileInfo(path).isDir()) {
                files.insert(relative + u'/', {});
            } else {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                files.insert(relative, f.readAll());
            }
        }
        return files;
    }

private:
    QTemporaryDir dir_;
};
