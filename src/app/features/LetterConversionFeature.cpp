// Letter conversion: the current document between Czech letters and the substitute letters through the
// letter-conversion tool, the tool's status panel below the dialog panel, and starting the tool.

#include "app/AppContext.h"
#include "app/ScintillaEditor.h"
#include "app/features/Feature.h"
#include "core/BackgroundLoad.h"
#include "core/CodePage.h"
#include "documents/Documents.h"
#include "language/spelling/LetterConversion.h"
#include "online/HttpClient.h"
#include "online/VersionCheck.h"
#include "platform/Opener.h"
#include "platform/ProcessRunner.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Said in the translation windows when their letter buttons find no converter; + ": " + the program folder.
constexpr int NoConverterLine = 1081;
constexpr int NoTempFolderLine = 1108;

// The tool label and "Download newer": a link while there is an address, plain text otherwise.
class LinkLabel : public QLabel {
public:
    std::function<void()> clicked;
    bool link = false;
    using QLabel::QLabel;
    void setLink(bool on)
    {
        link = on;
        setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setColour(on ? QColor(245, 111, 107) : QColor(Qt::white));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (link && isEnabled() && e->button() == Qt::LeftButton && clicked)
            clicked();
    }
    void enterEvent(QEnterEvent*) override
    {
        if (link && isEnabled())
            setColour(QColor(255, 255, 128));
    }
    void leaveEvent(QEvent*) override
    {
        if (link && isEnabled())
            setColour(QColor(Qt::white));
    }

private:
    void setColour(const QColor& c) { setStyleSheet(QStringLiteral("color: %1;").arg(c.name())); }
};

class LetterConversionFeature : public Feature {
public:
    explicit LetterConversionFeature(FeatureHost& host) : host_(host), client_(new QtHttpClient(host.parent))
    {
        buildPanel();
        host.letters.convert.set([this](QString& text, bool toPseudo, QString& error) {
            const LetterConversion::Conversion c = convertText(text, toPseudo);
            if (!c.ok) {
                error = c.error;
                return false;
            }
            text = c.text;
            return true;
        });
        // The online version is asked for a moment after start: the first request wakes the network library,
        // which takes noticeable time, and the answer is never urgent.
        host.startup.letterConverterCheck += [this] {
            checkVersionInBackground();
            QTimer::singleShot(1000, panel_, [this] { fetchOnlineVersion(); });
        };
    }

    CommandTable commands() override
    {
        return {
            {QStringLiteral("tools.runeshift_c2p"), [this] { Runeshift(true); }},
            {QStringLiteral("tools.runeshift_p2c"), [this] { Runeshift(false); }},
            {QStringLiteral("tools.check_runeshift"), [this] { CheckRuneshiftVersion(); }},
            {QStringLiteral("tools.start_runeshift"), [this] { startTool(); }},
        };
    }

private:
    QString tool() const { return LetterConversion::findTool(host_.context.APPLICATIONFOLDER); }

    QString downloadFolder() const
    {
        QString base = qEnvironmentVariable(DownloadLocations::EnvironmentOverride).trimmed();
        if (base.isEmpty())
            base = host_.context.identity.WEBADDRESS;
        if (!base.endsWith(u'/'))
            base += u'/';
        return base + QStringLiteral("pages/downloads/projects/runeshift/");
    }

    void buildPanel()
    {
        panel_ = new QWidget(host_.parent);
        panel_->setObjectName(QStringLiteral("letterConversionPanel"));
        panel_->setProperty("fixedCaptions", true);  // tool names and the lines 5-8 it is built from
        panel_->setStyleSheet(
            QStringLiteral("#letterConversionPanel { background: #30343a; } QLabel { color: white; }"));
        auto* layout = new QVBoxLayout(panel_);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setSpacing(1);
        auto* buttons = new QHBoxLayout;
        toPseudo_ = new QPushButton(QStringLiteral("Runeshift C->P"), panel_);
        toPseudo_->setObjectName(QStringLiteral("runeshiftToPseudo"));
        fromPseudo_ = new QPushButton(QStringLiteral("Runeshift P->C"), panel_);
        fromPseudo_->setObjectName(QStringLiteral("runeshiftFromPseudo"));
        QObject::connect(toPseudo_, &QPushButton::clicked, panel_, [this] { Runeshift(true); });
        QObject::connect(fromPseudo_, &QPushButton::clicked, panel_, [this] { Runeshift(false); });
        buttons->addWidget(toPseudo_);
        buttons->addWidget(fromPseudo_);
        layout->addLayout(buttons);
        title_ = new QLabel(panel_);
        title_->setObjectName(QStringLiteral("runeshiftTitle"));
        toolLabel_ = new LinkLabel(panel_);
        toolLabel_->setObjectName(QStringLiteral("runeshiftTool"));
        toolLabel_->clicked = [this] { openDownload(); };
        newer_ = new LinkLabel(QStringLiteral("Download newer"), panel_);
        newer_->setObjectName(QStringLiteral("runeshiftNewer"));
        newer_->clicked = [this] { openDownload(); };
        layout->addWidget(title_);
        layout->addWidget(toolLabel_);
        layout->addWidget(newer_);
        panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        if (host_.placePanel)
            host_.placePanel(PanelSpec{PanelPlace::DialogPanel, panel_, {}, -1, 100});
        show(LetterConversion::NoteRuneshift(true, {}, online_, host_.context.language,
                                             host_.context.identity.BITAPPLICATION, downloadFolder()));
    }

    void fetchOnlineVersion()
    {
        QPointer<QWidget> alive(panel_);
        GetNewerVersion(*client_, host_.context.settings().SEARCHFORUPDATES,
                        QUrl(downloadFolder() + QStringLiteral("Runeshift.txt")), [this, alive](const NetVersion& v) {
                            if (!alive)
                                return;
                            online_ = v.version;
                            // A check still running tells both answers when it ends.
                            if (!versionCheck_.running())
                                note();
                        });
    }

    void note()
    {
        show(LetterConversion::NoteRuneshift(
            !installed_.has_value(), installed_.value_or(LetterConversion::ToolVersion{}), online_,
            host_.context.language, host_.context.identity.BITAPPLICATION, downloadFolder()));
    }

    void show(const LetterConversion::Status& s)
    {
        status_ = s;
        title_->setText(s.title);
        title_->setVisible(!s.title.isEmpty());
        toolLabel_->setText(s.toolLabel);
        toolLabel_->setLink(s.toolIsLink);
        newer_->setVisible(s.newer);
        newer_->setEnabled(s.newer);
        newer_->setLink(s.newer);
        toPseudo_->setEnabled(s.conversionEnabled);
        fromPseudo_->setEnabled(s.conversionEnabled);
        host_.letters.presenceChanged(s.conversionEnabled);
        panel_->setFixedHeight(s.panelHeight + 30);
    }

    void openDownload()
    {
        if (!status_.url.isEmpty())
            host_.opener.openUrl(QUrl(status_.url));
    }

    // A private folder for the temporary files, made on first use.
    QString tempFolder()
    {
        if (!temp_)
            temp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mervalind-letters-XXXXXX"));
        return temp_->isValid() ? temp_->path() : QString();
    }

    // At start the converter is asked for its version on a thread of its own: starting a program takes longer
    // than building the window. The panel tells what it answered when it answered.
    void checkVersionInBackground()
    {
        installed_.reset();
        const QString t = tool();
        const QString temp = t.isEmpty() ? QString() : tempFolder();
        if (temp.isEmpty()) {
            note();
            return;
        }
        ProcessRunner& runner = host_.processes;
        versionCheck_.start([&runner, t, temp] { return LetterConversion::queryVersion(runner, t, temp); },
                            [this] { finishVersionCheck(); });
        showChecking();
    }

    // While the converter is asked: nothing is known yet, and nothing converts.
    void showChecking() { show(LetterConversion::Status{}); }

    // Everything else that runs the converter waits for that answer first: they share its answer file.
    void finishVersionCheck()
    {
        if (std::optional<std::optional<LetterConversion::ToolVersion>> answer = versionCheck_.take()) {
            installed_ = *answer;
            note();
        }
    }

    void CheckRuneshiftVersion()
    {
        finishVersionCheck();
        installed_.reset();
        const QString t = tool();
        if (!t.isEmpty() && !tempFolder().isEmpty())
            installed_ = LetterConversion::queryVersion(host_.processes, t, tempFolder());
        note();
    }

    // `Runeshift` for any text: runs the tool when there is one and notes what it answered. An empty text needs
    // no tool (the tool would leave an empty file, which counts as a failure).
    LetterConversion::Conversion convertText(const QString& text, bool toPseudo)
    {
        finishVersionCheck();
        LetterConversion::Conversion c;
        const QString t = tool();
        if (t.isEmpty()) {
            installed_.reset();
            note();
            QString reason = host_.context.language.GetLangString(NoConverterLine);
            if (reason.isEmpty())
                reason = QStringLiteral(
                    "No letter converter (Runeshift.exe or mervalind-letters) was found in the "
                    "program folder");
            c.error = reason + QStringLiteral(": ") + QDir::toNativeSeparators(host_.context.APPLICATIONFOLDER);
            return c;
        }
        if (text.isEmpty()) {
            c.ok = true;
            return c;
        }
        if (tempFolder().isEmpty()) {
            c.error = host_.context.language.GetLangString(NoTempFolderLine);
            if (c.error.isEmpty())
                c.error = QStringLiteral("No temporary folder for the letter converter could be made.");
            return c;
        }
        QApplication::setOverrideCursor(Qt::BusyCursor);
        c = LetterConversion::convert(host_.processes, t, tempFolder(), text, toPseudo, host_.documents.ansiCodePage(),
                                      &host_.context.language);
        QApplication::restoreOverrideCursor();
        installed_ = c.answer;
        note();
        return c;
    }

    // Kind 0: the current document. The text panes of the translation windows go through `host.letters`.
    void Runeshift(bool toPseudo)
    {
        finishVersionCheck();
        ScintillaEditor* editor = host_.currentEditor ? host_.currentEditor() : nullptr;
        if (!editor)
            return;
        if (tool().isEmpty()) {
            installed_.reset();
            note();
            return;
        }
        const LetterConversion::Conversion c = convertText(editor->text(), toPseudo);
        if (!c.ok) {
            host_.showError(c.error);
            return;
        }
        if (c.text != editor->text()) {
            int line = 0, index = 0;
            editor->getCursorPosition(&line, &index);
            editor->selectAll(true);
            editor->replaceSelectedText(c.text);
            editor->setCursorPosition(line, index);
        }
        // The document counts as changed even when the tool changed nothing.
        host_.documents.editorChanged(editor);
    }

    void startTool()
    {
        const QString theirs =
            QDir(host_.context.APPLICATIONFOLDER).filePath(QString::fromLatin1(LetterConversion::FileRuneshift));
        if (!QFileInfo(theirs).isFile())
            return;
        ProcessRequest request;
        request.program = theirs;
        request.workingFolder = host_.context.APPLICATIONFOLDER;
        const ProcessResult r = host_.processes.run(request);
        if (!r.started)
            host_.showError(r.error);
    }

    FeatureHost& host_;
    QtHttpClient* client_;
    QWidget* panel_ = nullptr;
    QPushButton* toPseudo_ = nullptr;
    QPushButton* fromPseudo_ = nullptr;
    QLabel* title_ = nullptr;
    LinkLabel* toolLabel_ = nullptr;
    LinkLabel* newer_ = nullptr;
    std::optional<LetterConversion::ToolVersion> installed_;
    TVersion online_;
    LetterConversion::Status status_;
    std::unique_ptr<QTemporaryDir> temp_;
    // Last, so that the program's end waits for a check still running before anything it uses goes.
    BackgroundLoad<std::optional<LetterConversion::ToolVersion>> versionCheck_;
};

}  // namespace

std::unique_ptr<Feature> makeLetterConversionFeature(FeatureHost& host)
{
    return std::make_unique<LetterConversionFeature>(host);
}
