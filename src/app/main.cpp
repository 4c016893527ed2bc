#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/SplashSequence.h"
#include "app/SplashWindow.h"
#include "core/TextFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

bool isExistingFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mervalind"));
    QApplication::setOrganizationName(QStringLiteral("Kestrovar"));
    // The main window is not the first window; every way out ends the program on purpose.
    QApplication::setQuitOnLastWindowClosed(false);

    // File names given relative to the folder the program was started in, taken before that folder changes;
    // a running instance gets them in this form too.
    const QStringList args = StartupArgs::absolutePaths(QApplication::arguments().mid(1), QDir::currentPath());

    AppContext context;
    context.identity.SetVersion(4, 9, 0, QStringLiteral("Emberfall"));
    context.setUp(QDir(QApplication::applicationDirPath()).absolutePath() + QLatin1Char('/'));
    QDir::setCurrent(context.APPLICATIONFOLDER);

    context.ASSOCFILE = StartupArgs::parse(args, &isExistingFile);

    if (context.ASSOCFILE.mode == StartupArgs::Mode::Query) {
        const QString error = TextFile::writeBytes(context.ASSOCFILE.queryOutput, context.identity.queryAnswer());
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }

    const QString exeName = QFileInfo(QApplication::applicationFilePath()).fileName();
    SingleInstance instance(QStringLiteral("tuniqueinstance_") + exeName, defaultInstanceFolder());
    if (!instance.becomePrimary()) {
        instance.sendToPrimary(args);
        return 0;
    }
    if (context.ASSOCFILE.mode == StartupArgs::Mode::Query)
        return 0;

    SplashWindow splash(context);
    MainWindow mainWindow(context);

    QString settingsWarning;
    context.store->SettingsLoad(&settingsWarning);
    if (!mainWindow.SettingsSet()) {
        // Without the English file there are no captions and no messages to show.
        QMessageBox::critical(nullptr, QStringLiteral("Mervalind"),
                              QStringLiteral("The interface language file cannot be read:\n%1\n\nReinstall the "
                                             "program or restore data/lng_eng.dat.")
                                  .arg(context.interfaceLanguage->error()));
        return 1;
    }
    if (!settingsWarning.isEmpty())
        mainWindow.showNotice(settingsWarning);
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &mainWindow, &MainWindow::openFiles);

    QTimer fadeIn;
    FadeIn fade;
    fadeIn.setInterval(SplashSequence::kIntervalMs);
    QObject::connect(&fadeIn, &QTimer::timeout, [&] {
        const bool done = fade.tick();
        mainWindow.setWindowOpacity(fade.alpha / 255.0);
        if (done)
            fadeIn.stop();
    });

    // The window's first size: MERVALIND_WINDOW_SIZE=WIDTHxHEIGHT, else a comfortable default.
    QSize size(1280, 800);
    const QStringList wanted = qEnvironmentVariable("MERVALIND_WINDOW_SIZE").split(u'x');
    if (wanted.size() == 2 && wanted[0].toInt() >= 900 && wanted[1].toInt() >= 600)
        size = QSize(wanted[0].toInt(), wanted[1].toInt());
    // Scripts that drive the program wait for this file: it appears once the window is fully shown.
    const QString readyFile = qEnvironmentVariable("MERVALIND_READY_FILE");
    auto announceReady = [readyFile] {
        if (!readyFile.isEmpty())
            TextFile::writeBytes(readyFile, "ready\n");
    };

    splash.showMainWindow = [&] {
        mainWindow.setWindowOpacity(0.0);
        mainWindow.resize(size);
        mainWindow.show();
        mainWindow.firstShow();
    };
    splash.finished = [&] {
        fadeIn.start();
        mainWindow.startupHooks.splashClosed();
    };
    QObject::connect(&fadeIn, &QTimer::timeout, [&] {
        if (!fadeIn.isActive())
            announceReady();
    });

    // Screenshots and scripted runs can skip the splash and its fade.
    if (qEnvironmentVariableIsSet("MERVALIND_NO_SPLASH")) {
        QTimer::singleShot(0, [&] {
            mainWindow.resize(size);
            mainWindow.show();
            mainWindow.setWindowOpacity(1.0);
            mainWindow.firstShow();
            announceReady();
        });
    } else {
        mainWindow.startupHooks.splashShown();
        splash.start();
    }
    return app.exec();
}
