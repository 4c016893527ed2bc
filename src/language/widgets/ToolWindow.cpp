/*
 * Builds check boxes and push buttons for the tool windows, each handing AddCaption a setter so
 * its text comes from a language line, and turns a window's stay-on-top flag on or off.
 * showStayOnTop sets the box quietly and then applies the flag through setStayOnTop.
 */
#include "language/widgets/ToolWindow.h"

#include "language/widgets/LanguageWidgetLines.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace ToolWindow {

QCheckBox* checkBox(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line,
                    const char* english, const char* name, bool on)
{
    auto* box = new QCheckBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    AddCaption(captions, language, owner, line, english, [box](const QString& t) { box->setText(t); });
    return box;
}

QPushButton* button(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line,
                    const char* english, const char* name)
{
    auto* b = new QPushButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so the button does not become the window's default button when it takes
    // focus.
    b->setAutoDefault(false);
    AddCaption(captions, language, owner, line, english, [b](const QString& t) { b->setText(t); });
    return b;
}

void setStayOnTop(QWidget* window, bool on)
{
    // Returns early when the flag already matches, so the window is neither re-flagged nor shown
    // again.
    if (bool(window->windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides the window.
    if (visible)
        window->show();
}

void showStayOnTop(QWidget* window, QCheckBox* box, bool on)
{
    // The blocker keeps the box's toggled signal quiet until the function returns, so whatever
    // stores the option on a toggle is not run here.
    const QSignalBlocker quiet(box);
    box->setChecked(on);
    setStayOnTop(window, on);
}

}  // namespace ToolWindow
