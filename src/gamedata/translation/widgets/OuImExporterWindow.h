#pragma once

#include "core/AppInfo.h"
#include "gamedata/ou/OuData.h"
#include "widgets/ToolWindow.h"

#include <QString>

#include <functional>

class EncodingBox;
class QLabel;
class QsciScintilla;

namespace OuImExporterLine {
enum : int {
    Report = 502,
    Reading = 503,
    File = 504,
    ArchiveRead = 505,
    DifferentLineCounts = 506,
    NothingToWrite = 507,
    Written = 508,
    CreatedBy = 514,
    At = 515,
    Blocks = 516,
    Data = 517,
    OuRead = 509,
    OuWrite = 510,
    SpecialAlgorithm = 511,
    SavePane = 512,
    LoadPane = 513,
    LettersFromPolish = 518,
    LettersToPolish = 519,
    CopyAll = 611,
    PasteAll = 612,
    Title = 826,  // shared with the menu command that opens the window
};
}

// What the OU Im/Exporter reaches besides its panes.
struct OuImExporterHost {
    std::function<QString()> gameFolder;                                   // PATHGOTHIC
    std::function<QString(const QString& startFile)> chooseArchiveToRead;  // empty when cancelled
    std::function<QString(const QString& startFile)> chooseArchiveToWrite;
    std::function<QString(const QString& folder)> choosePaneFileToSave;
    std::function<QString(const QString& folder)> choosePaneFileToLoad;
    std::function<void(const QString&)> showError;
    // The letter conversion of a text (toPolish: C->P); false leaves the text as it was and says why in `error`.
    // The buttons stay disabled without it.
    std::function<bool(QString& text, bool toPolish, QString& error)> convertLetters;
    std::function<void(const QString&)> copyToClipboard;
    std::function<QString()> clipboardText;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
};

// The OU Im/Exporter: an OU.BIN as two line-parallel panes (unit names and subtitles), edited and written back.
class OuImExporterWindow : public ToolWindow {
    Q_OBJECT
public:
    OuImExporterWindow(OuImExporterHost host, QString textsFolder, int ansiCodePage, AppIdentity identity,
                       SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                       QWidget* parent = nullptr);

    void readArchive();   // "OU Read"
    void writeArchive();  // "OU Write"
    // The two steps without their dialogs.
    void readArchiveFrom(const QString& path);
    void writeArchiveTo(const QString& path);
    void applyEncoding();
    void convertLetters(bool toPolish);  // the texts pane
    void setAnsiCodePage(int codePage) { ansiCodePage_ = codePage; }

    // OUData: the units of the last "OU Write".
    const Ou::TOUData& OUData() const { return ouData_; }

private:
    QString line(int n, const char* english) const;
    void setReport(const QString& text);
    void savePane(QsciScintilla* pane);
    void loadPane(QsciScintilla* pane);
    QsciScintilla* makePane(const char* name);

    OuImExporterHost host_;
    QString textsFolder_;
    int ansiCodePage_;
    AppIdentity identity_;
    QString lastArchive_;
    Ou::TOUData ouData_;
    QsciScintilla* names_;
    QsciScintilla* texts_;
    QsciScintilla* header_;
    QLabel* createdBy_;
    QLabel* at_;
    QLabel* file_;
    QLabel* blocks_;
    QLabel* data_;
    QLabel* lineBreak_;
    QLabel* report_;
    QCheckBox* specialAlgorithm_;
    EncodingBox* encoding_;
};

using TForm20 = OuImExporterWindow;
