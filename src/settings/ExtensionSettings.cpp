/*
 * A thin wrapper over one INI file through QSettings that writes each change through at once and
 * turns a failed write into a message.
 */
#include "settings/ExtensionSettings.h"

ExtensionSettings::ExtensionSettings(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
}

QString ExtensionSettings::fileName() const
{
    return settings_->fileName();
}

QVariant ExtensionSettings::value(const QString& key, const QVariant& fallback) const
{
    return settings_->value(key, fallback);
}

bool ExtensionSettings::contains(const QString& key) const
{
    return settings_->contains(key);
}

QString ExtensionSettings::setValue(const QString& key, const QVariant& value)
{
    settings_->setValue(key, value);
    // Syncing here makes status() report on this very write rather than on a later one.
    settings_->sync();
    switch (settings_->status()) {
    case QSettings::NoError: return {};
    case QSettings::AccessError: return QStringLiteral("%1 could not be written.").arg(fileName());
    case QSettings::FormatError: return QStringLiteral("%1 is damaged and was not changed.").arg(fileName());
    }
    return {};
}
