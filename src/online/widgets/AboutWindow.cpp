#include "online/widgets/AboutWindow.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

AboutWindow::AboutWindow(const Content& content, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("About Mervalind"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<h2>%1</h2><p><i>%2</i></p>")
                                 .arg(content.program.toHtmlEscaped(), content.releaseName.toHtmlEscaped()),
                             this);
    title->setObjectName(QStringLiteral("aboutProgram"));
    layout->addWidget(title);
    auto* by = new QLabel(
        QStringLiteral("by %1 &mdash; <a href=\"%2\">%2</a><br>%3")
            .arg(content.maker.toHtmlEscaped(), content.webAddress.toHtmlEscaped(), content.build.toHtmlEscaped()),
        this);
    by->setOpenExternalLinks(true);
    layout->addWidget(by);
    QString libraries = QStringLiteral(
        "<table cellspacing=\"4\"><tr><th align=\"left\">Library</th>"
        "<th align=\"left\">Version</th><th align=\"left\">Licence</th></tr>");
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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
    layout->addWidget(buttons);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        --countdown_;
        countdownLabel_->setText(QStringLiteral("Closes in %1 s").arg(countdown_));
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

void AboutWindow::showWithCountdown(int seconds)
{
    countdown_ = seconds;
    countdownLabel_->setText(QStringLiteral("Closes in %1 s").arg(countdown_));
    countdownLabel_->show();
    show();
    raise();
    timer_->start();
}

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

ContributeWindow::ContributeWindow(const QString& webAddress, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ContributeWindow"));
    setWindowTitle(QStringLiteral("Contribute"));
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QTextBrowser(this);
    text->setOpenExternalLinks(true);
    text->setHtml(
        QStringLiteral(
            "<h3>Help make Mervalind better</h3>"
            "<p><b>Report a problem.</b> Tell us what you did, what you expected and what happened instead. Add the "
            "program's version (Help &gt; About), your system, and, where you can, the smallest script or file that "
            "shows the problem. Reports go to <a href=\"%1/issues\">%1/issues</a>.</p>"
            "<p><b>Suggest a feature.</b> Describe the task you want to do in your mod, not only the button you "
            "imagine; that helps us find the right place for it.</p>"
            "<p><b>Translate.</b> The interface texts live in <tt>data/lng_*.dat</tt>, one line per text. Copy the "
            "English file, translate line by line and keep the line numbers; the program checks the count.</p>"
            "<p><b>Write code or documentation.</b> The sources, the build instructions and the guide for "
            "contributors are at <a href=\"%1\">%1</a>. Small, focused changes with a test are the easiest to take "
            "in.</p>"
            "<p>This window shows at start while <i>Contribute on start</i> is on; turn it off in the settings.</p>")
            .arg(webAddress.toHtmlEscaped()));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::hide);
    layout->addWidget(buttons);
}
