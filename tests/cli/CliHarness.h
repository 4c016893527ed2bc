/*
 * Runs a command through Cli::run in this process and captures both streams into strings,
 * alongside file helpers for the tests. Both streams are flushed before returning, so every
 * printed line is in out and err. readFile returns the marker <missing> for an unreadable file, so
 * a comparison fails readably.
 */
#pragma once

// Runs mervalind-cli commands in the test's own process and collects what they print.

#include "cli/Cli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

struct CliRun {
    int code = 0;
    QString out;
    QString err;
};

inline CliRun cli(const QStringList& args)
{
    CliRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    Cli::Io io{out, err};
    r.code = Cli::run(args, io);
    out.flush();
    err.flush();
    return r;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
