#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>

// The settings record and its file "dat_dat.dat", the library version "lib_dat.dat" and the settings file
// of the outside subtitle tool. One store per program run; windows get it handed.
class SettingsStore {
public:
    // `applicationFolder` with trailing separator; `version` is the running program's version.
    SettingsStore(QString applicationFolder, TVersion version);

    TSettings SETTINGS;
    TVersion LASTVERSION;
    TVersion VERSIONLIB;
    bool NOSAVEPERIOD = false;

    QString settingsFile() const;
    QString libraryFile() const;

    // Defaults, then the file; applying the record to the windows is the caller's part. A file written before
    // 3.4.0 is deleted. A file that cannot be read is moved aside (dat_dat.dat.bak ...) and the defaults are
    // used; a file with damaged lines is read as far as it goes and a copy of it is kept beside it. Either way
    // `warning` says what happened and where the copy is, for the user to be told once: a damaged file whose
    // copy already exists gives no warning again.
    void SettingsLoad(QString* warning = nullptr);
    // Writes the whole file atomically; returns the error text or an empty string.
    QString SettingsSave();
    // After a setting changed: saves when saving is on and no settings are being applied.
    void applySavingRule();
    // "Settings Saved On Change": on saves at once, off deletes the file.
    void setSettingsSaved(bool on);
    void ReadLibrarySettings();
    // Chooses the active game folder from the two paths.
    void selectGame(bool gothic2);

    // The Redefix settings for the current game folder; written when its folder exists.
    QStringList redefixSettingsLines() const;
    QString ResetRedefix() const;

private:
    QString applicationFolder_;
    TVersion version_;
};
