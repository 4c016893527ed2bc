#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// Settings the classic settings file has no line for (server addresses, the Windows launcher, encoder quality,
// word lists, …). They live in "extensions.ini" beside that file, so the classic file keeps its fixed lines and
// older versions of the program still read it.
class ExtensionSettings {
public:
    // Keys with their documented defaults, where a feature reads them.
    static constexpr const char* WindowsLauncher = "platform/windowsLauncher";  // default "wine"
    static constexpr const char* WindowsPrefix = "platform/windowsPrefix";      // default: the launcher's own
    static constexpr const char* AnsiCodePage = "encoding/ansiCodePage";        // 0: from the user's locale

    explicit ExtensionSettings(const QString& fileName);
    QString fileName() const;

    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    bool contains(const QString& key) const;
    // Stored at once. Returns an error message when the file could not be written, else empty.
    QString setValue(const QString& key, const QVariant& value);

private:
    std::unique_ptr<QSettings> settings_;
};
