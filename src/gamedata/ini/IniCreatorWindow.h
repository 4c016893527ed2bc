#pragma once

#include "gamedata/ini/IniCreator.h"
#include "widgets/ToolWindow.h"

#include <QMap>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the INI Creator asks of the program.
struct IniCreatorHost {
    QString applicationFolder;           // where "Show" writes __a.rtf
    std::function<QString()> signature;  // the one-line note of the program
    std::function<void(const QString& folder, const QString& name, const QString& text)> openNew;  // NewFileAuto
    // The current tab's file name and text; false when there is no tab.
    std::function<bool(QString* fileName, QString* text)> currentTab;
    std::function<void(const QString& text)> setCurrentText;  // the current tab's new text (one undo step)
    std::function<void(const QString& file)> openWithViewer;
    std::function<void(const QString&)> showError;
    std::function<QString(bool save)> chooseFile;  // the open or save dialog; empty: cancelled
};

// The INI Creator: the form, the generated INI and the RTF description editor.
class IniCreatorWindow : public ToolWindow {
    Q_OBJECT
public:
    IniCreatorWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language, IniCreatorHost host,
                     QWidget* parent = nullptr);

    IniCreator::IniFields fields() const;
    void setFields(const IniCreator::IniFields& fields);
    QString result() const;
    QStringList rtfLines() const;

public slots:
    void generate();
    void openInMervalind();
    void setDefaults();
    void toggleRtfCreator();
    void importField();  // "---->"
    void exportField();  // "<----"
    void importText(const QString& text);
    void readActualFile();
    void writeActualFile();
    void applyFormat(IniCreator::Format format);
    void insertColourTable();
    void showDescription();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateStatus();
    QString readFile(const QString& path);
    void writeFile(const QString& path, const QString& text);

    IniCreatorHost host_;
    QMap<QString, QLineEdit*> fields_;
    QCheckBox* forceSubtitles_ = nullptr;
    QPlainTextEdit* result_ = nullptr;
    QWidget* rtfPanel_ = nullptr;
    QPlainTextEdit* rtf_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QLabel* column_ = nullptr;
    QLabel* line_ = nullptr;
    QLabel* lines_ = nullptr;
    QLabel* size_ = nullptr;
};

using TForm23 = IniCreatorWindow;
