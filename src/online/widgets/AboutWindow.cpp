/*
 * Builds two dialogs whose captions come from a `CaptionText` callback, with English as the
 * fallback. The About window lays out escaped HTML labels and has two hidden, clickable notices
 * and an optional countdown after which it closes itself. The Contribute window renders four help
 * paragraphs in a browser and reports its start-up checkbox through a callback. Clicks on the
 * notices reach `releaseCandidateClicked` and `libraryClicked` through the window's event filter.
 * A single one-second timer, started by `showWithCountdown`, drives the countdown.
 */
#include "online/widgets/AboutWindow.h"

#include "widgets/ToolWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Returns the translated line, or `english` decoded as UTF-8 when `text` is empty or yields an
// empty string, so a label never ends up blank because a language line is missing.
QString caption(const CaptionText& text, int line, const char* english)
{
    const QString t = text ? text(line, english) : QString();
    return t.isEmpty() ? QString::fromUtf8(english) : t;
}

}  // namespace

AboutWindow::AboutWindow(const Content& content, const CaptionText& text, QWidget* parent)
    : QDialog(parent), closesIn_(caption(text, 92, "Closes in %1 s"))
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(caption(text, 1109, "About Mervalind"));
    auto* layout = new QVBoxLayout(this);
    // Every part of `content` is HTML-escaped before it goes into a rich-text label, so a name
    // holding '<' or '&' shows literally instead of being read as markup.
    auto* title = new QLabel(QStringLiteral("<h2>%1</h2><p><i>%2</i></p>")
                                 .arg(content.program.toHtmlEscaped(), content.releaseName.toHtmlEscaped()),
                             this);
    title->setObjectName(QStringLiteral("aboutProgram"));
    layout->addWidget(title);
    // The caption is escaped first, and then every %1 in it is replaced by the escaped maker. The
    // web address becomes both the link target and the link text, and `setOpenExternalLinks` lets
    // a click open it in the system browser.
    auto* by = new QLabel(
        caption(text, 1110, "by %1").toHtmlEscaped().replace(QStringLiteral("%1"), content.maker.toHtmlEscaped()) +
            QStringLiteral(" &mdash; <a href=\"%1\">%1</a><br>%2")
                .arg(content.webAddress.toHtmlEscaped(), content.build.toHtmlEscaped()),
        this);
    by->setObjectName(QStringLiteral("aboutMaker"));
    by->setOpenExternalLinks(true);
    layout->addWidget(by);
    QString libraries = QStringLiteral("<table cellspacing=\"4\"><tr>");
    for (const auto& [line, english] : {std::pair{1111, "Library"}, {1112, "Version"}, {1113, "Licence"}})
        libraries += QStringLiteral("<th align=\"left\">%1</th>").arg(caption(text, line, english).toHtmlEscaped());
    libraries += QStringLiteral("</tr>");
    for (const Library& l : content.libraries)
        libraries += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                         .arg(l.name.toHtmlEscaped(), l.version.toHtmlEscaped(), l.licence.toHtmlEscaped());
    libraries += QStringLiteral("</table>");
    auto* libs = new QLabel(libraries, this);
    libs->setObjectName(QStringLiteral("aboutLibraries"));
    layout->addWidget(libs);

    rcNotice_ = new QLabel(this);
    rcNotice_->setObjectName(QStringLiteral("aboutReleaseCandidate"));
    libraryNotice_ = new QLabel(this);
    libraryNotice_->setObjectName(QStringLiteral("aboutLibraryNotice"));
    // Both notices start hidden and appear only once a non-empty text is set. The window filters
    // their events because a QLabel has no clicked signal of its own.
    for (QLabel* l : {rcNotice_, libraryNotice_}) {
        l->setStyleSheet(QStringLiteral("color: #c02020; font-weight: bold;"));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        l->hide();
        layout->addWidget(l);
    }
    countdownLabel_ = new QLabel(this);
    countdownLabel_->setObjectName(QStringLiteral("aboutCountdown"));
    countdownLabel_->hide();
    layout->addWidget(countdownLabel_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(caption(text, Lang::CloseToolWindow, "Close"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    row->addWidget(close);
    layout->addLayout(row);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    // Each tick lowers the count first and then shows it. For example, `showWithCountdown(3)`
    // shows 3, then the ticks show 2, 1 and 0, and at 0 the timer stops and the window hides. A
    // start value of 0 or less hides the window on the first tick.
    connect(timer_, &QTimer::timeout, this, [this] {
        --countdown_;
        countdownLabel_->setText(QString(closesIn_).replace(QStringLiteral("%1"), QString::number(countdown_)));
        if (countdown_ <= 0) {
            timer_->stop();
            countdownLabel_->hide();
            hide();
        }
    });
}

void AboutWindow::setReleaseCandidateNotice(const QString& text)
{
    rcNotice_->setText(text);
    rcNotice_->setVisible(!text.isEmpty());
}

void AboutWindow::setLibraryNotice(const QString& text)
{
    libraryNotice_->setText(text);
    libraryNotice_->setVisible(!text.isEmpty());
}

// The label is filled before showing, so the first second already displays the count. `raise`
// brings an already open dialog to the front, and calling `start` on a running timer restarts its
// one-second interval.
void AboutWindow::showWithCountdown(int seconds)
{
    countdown_ = seconds;
    countdownLabel_->setText(QString(closesIn_).replace(QStringLiteral("%1"), QString::number(countdown_)));
    countdownLabel_->show();
    show();
    raise();
    timer_->start();
}

// A notice reacts on mouse button release, the end of a click, and its callback runs only when one
// is set. The event is always passed on to the base filter, so it is not swallowed here.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == rcNotice_ && releaseCandidateClicked)
            releaseCandidateClicked();
        if (watched == libraryNotice_ && libraryClicked)
            libraryClicked();
    }
    return QDialog::eventFilter(watched, event);
}

ContributeWindow::ContributeWindow(const QString& webAddress, const CaptionText& text, bool showAtStart,
                                   QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ContributeWindow"));
    setWindowTitle(caption(text, 804, "Contribute"));
    resize(520, 440);
    auto* layout = new QVBoxLayout(this);
    auto* browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("contributeText"));
    browser->setOpenExternalLinks(true);
    const QString web = webAddress.toHtmlEscaped();
    const auto link = [](const QString& address) { return QStringLiteral("<a href=\"%1\">%1</a>").arg(address); };
    // Each paragraph: its lead in bold, then the text, with a link or a file name put in for %1.
    const auto paragraph = [&](int leadLine, const char* lead, int bodyLine, const char* body, const QString& arg) {
        // The body is escaped before the substitution, so the link or file name put in for %1
        // stays live HTML. When `arg` is empty, the body's text is left as it is.
        QString b = caption(text, bodyLine, body).toHtmlEscaped();
        if (!arg.isEmpty())
            b.replace(QStringLiteral("%1"), arg);
        return QStringLiteral("<p><b>%1</b> %2</p>").arg(caption(text, leadLine, lead).toHtmlEscaped(), b);
    };
    browser->setHtml(
        QStringLiteral("<h3>%1</h3>").arg(caption(text, 71, "Help make Mervalind better").toHtmlEscaped()) +
        paragraph(72, "Report a problem.", 75,
                  "Tell us what you did, what you expected and what happened instead. Add the program's version "
                  "(Help > About), your system, and, where you can, the smallest script or file that shows the "
                  "problem. Reports go to %1.",
                  link(web + QStringLiteral("/issues"))) +
        paragraph(79, "Suggest a feature.", 83,
                  "Describe the task you want to do in your mod, not only the button you imagine; that helps us "
                  "find the right place for it.",
                  {}) +
        paragraph(84, "Translate.", 85,
                  "The interface texts live in %1, one line per text. Copy the English file, translate line by "
                  "line and keep the line numbers; the program checks the count.",
                  QStringLiteral("<tt>data/lng_*.dat</tt>")) +
        paragraph(86, "Write code or documentation.", 88,
                  "The sources, the build instructions and the guide for contributors are at %1. Small, focused "
                  "changes with a test are the easiest to take in.",
                  link(web)));
    layout->addWidget(browser);
    auto* row = new QHBoxLayout;
    auto* atStart = new QCheckBox(caption(text, 91, "Show this window at start"), this);
    atStart->setObjectName(QStringLiteral("contributeOnStart"));
    atStart->setChecked(showAtStart);
    // The box's state is not stored in this window; each toggle goes out through
    // `showAtStartChanged` when that callback is set.
    connect(atStart, &QCheckBox::toggled, this, [this](bool on) {
        if (showAtStartChanged)
            showAtStartChanged(on);
    });
    row->addWidget(atStart);
    row->addStretch();
    auto* close = new QPushButton(caption(text, Lang::CloseToolWindow, "Close"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    layout->addLayout(row);
}
