/*
 * Builds controls whose captions come from numbered language lines, falling back to built-in
 * English, and keeps one setter per control in a `CaptionRegistry` under an owner. It also holds
 * window helpers for staying on top, editor colours and bringing a window forward. Buttons and tab
 * bars can be kept readable in narrow places by event filters that shrink the font on every
 * resize. `ToolWindow` builds on these: it drops its registry entries when destroyed, binds an
 * optional "Top" box to a `bool` member of `STAYONTOP` through a member pointer, and shows the
 * stored settings again each time it is shown.
 */
#include "widgets/ToolWindow.h"

#include "core/Language.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>

namespace ToolWindows {

void bindCaption(CaptionRegistry& captions, const LanguageText& language, const void* owner, int line,
                 const QString& english, Setter apply, const QString& suffix)
{
    // The language text, or the English text when that is empty, always gets `suffix` appended: an
    // empty line with english "Open" and suffix " ..." shows "Open ...".
    auto setter = [english, suffix, apply = std::move(apply)](const QString& text) {
        apply((text.isEmpty() ? english : text) + suffix);
    };
    setter(language.GetLangString(line));
    captions.add(owner, line, std::move(setter));
}

QCheckBox* checkBox(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line,
                    const char* english, const char* name, bool on)
{
    auto* box = new QCheckBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    bindCaption(captions, language, owner, line, QString::fromUtf8(english),
                [box](const QString& t) { box->setText(t); });
    return box;
}

QPushButton* button(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line,
                    const char* english, const char* name)
{
    auto* b = new QPushButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so a button that gets the focus in a dialog does not become the one Enter
    // presses.
    b->setAutoDefault(false);
    bindCaption(captions, language, owner, line, QString::fromUtf8(english), [b](const QString& t) { b->setText(t); });
    return b;
}

QLabel* label(QWidget* owner, CaptionRegistry& captions, const LanguageText& language, int line, const char* english,
              const char* name, const QString& suffix)
{
    auto* l = new QLabel(owner);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text, so a caption that looks like HTML is shown as it is written.
    l->setTextFormat(Qt::PlainText);
    bindCaption(
        captions, language, owner, line, QString::fromUtf8(english), [l](const QString& t) { l->setText(t); }, suffix);
    return l;
}

void setStayOnTop(QWidget* window, bool on)
{
    // Nothing to change: return early and avoid the hide and show that a flag change causes.
    if (bool(window->windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    // Visibility is read before `setWindowFlag`, because that call hides the window.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        window->show();
}

void takeEditorColours(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Text, text);
    widget->setPalette(pal);
}

void bringUp(QWidget* window)
{
    // `showNormal` brings back a minimised window, `show` a hidden one, and `raise` with
    // `activateWindow` one that is behind others.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {

// Refits a button's caption whenever the button changes its width.
class CaptionFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fitCaptionNow(static_cast<QAbstractButton*>(watched));
        // Returning false lets the resize still reach the button.
        return false;
    }

public:
    static void fitCaptionNow(QAbstractButton* button)
    {
        // Measured from the parent's font, not the button's own, so an earlier shrink is never
        // taken as full size and the caption can grow back.
        QFont font = button->parentWidget() ? button->parentWidget()->font() : QApplication::font();
        const qreal full = font.pointSizeF();
        QStyleOptionButton option;
        option.initFrom(button);
        // Margin and frame on both sides, plus the icon's width and a 4-pixel gap when there is an
        // icon.
        const int padding = 2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                                 button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button)) +
                            (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        const int room = button->width() - padding;
        // The "&" mnemonic marker takes no room when drawn, so it is left out of the measured
        // text.
        const QString text = QString(button->text()).remove(u'&');
        if (full > 0) {
            // Steps of a quarter point from full size down to three quarters: at 9 pt that is 9,
            // 8.75 … 6.75. If nothing fits, the last size tried stays. A font sized in pixels
            // (`pointSizeF` ≤ 0) is left as it is.
            for (qreal size = full; size >= full * 0.75; size -= 0.25) {
                font.setPointSizeF(size);
                if (QFontMetrics(font).horizontalAdvance(text) <= room)
                    break;
            }
        }
        if (button->font() != font)
            button->setFont(font);
        // The tool tip carries the full caption even when it fits.
        button->setToolTip(text);
    }
};

// Refits the tabs of a tab widget whenever it changes its width.
class TabFitter : public QObject {
public:
    using QObject::QObject;

    static void fitTabsNow(QTabWidget* tabs)
    {
        QTabBar* bar = tabs->tabBar();
        QFont font = tabs->font();
        const qreal full = font.pointSizeF();
        // The tab bar may use the widget's width less 4 pixels.
        const int room = tabs->width() - 4;
        if (full > 0) {
            for (qreal size = full; size >= full * 0.75; size -= 0.25) {
                font.setPointSizeF(size);
                // The bar's `sizeHint` is measured with the bar's current font, so each size is
                // set before it is measured.
                bar->setFont(font);
                if (bar->sizeHint().width() <= room)  // the width of all tabs side by side
                    break;
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fitTabsNow(static_cast<QTabWidget*>(watched));
        return false;
    }
};

}  // namespace

void fitTabs(QTabWidget* tabs)
{
    // The property marks that a filter is installed, so repeated calls add no second filter; the
    // filter is a child of the widget and is deleted with it.
    if (!tabs->property("mervalindFitsTabs").toBool()) {
        tabs->setProperty("mervalindFitsTabs", true);
        tabs->installEventFilter(new TabFitter(tabs));
    }
    // Fitted now as well, since the filter only answers later resizes.
    TabFitter::fitTabsNow(tabs);
}

void fitCaption(QAbstractButton* button)
{
    if (!button->property("mervalindFitsCaption").toBool()) {
        button->setProperty("mervalindFitsCaption", true);
        button->installEventFilter(new CaptionFitter(button));
    }
    CaptionFitter::fitCaptionNow(button);
}

}  // namespace ToolWindows

ToolWindow::ToolWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language, QWidget* parent)
    : QDialog(parent, Qt::Window), store_(store), captions_(captions), language_(language)
{
    // The `Qt::Window` flag makes it a top-level window even with a parent; `setModal(false)`
    // keeps other windows usable.
    setModal(false);
}

ToolWindow::~ToolWindow()
{
    // Drops the setters that point at this window's controls, so the registry never calls them
    // after the widgets are gone.
    captions_.removeOwner(this);
}

void ToolWindow::applySettings()
{
    // `top_` is null when the window never made a "Top" box; then only its own settings are
    // applied.
    if (top_) {
        const bool on = store_.SETTINGS.STAYONTOP.*topField_;
        // Signals are blocked, so showing the value does not run the toggled handler, which would
        // store it and save again.
        const QSignalBlocker quiet(top_);
        top_->setChecked(on);
        ToolWindows::setStayOnTop(this, on);
    }
    applyOwnSettings();
}

void ToolWindow::showEvent(QShowEvent* event)
{
    applySettings();
    QDialog::showEvent(event);
}

void ToolWindow::bindCaption(int line, const QString& english, ToolWindows::Setter apply, const QString& suffix)
{
    ToolWindows::bindCaption(captions_, language_, this, line, english, std::move(apply), suffix);
}

QCheckBox* ToolWindow::checkBox(int line, const char* english, const char* name, bool on)
{
    return ToolWindows::checkBox(this, captions_, language_, line, english, name, on);
}

QPushButton* ToolWindow::button(int line, const char* english, const char* name)
{
    return ToolWindows::button(this, captions_, language_, line, english, name);
}

QLabel* ToolWindow::label(int line, const char* english, const char* name, const QString& suffix)
{
    return ToolWindows::label(this, captions_, language_, line, english, name, suffix);
}

QCheckBox* ToolWindow::stayOnTopBox(bool TStayOnTop::*field)
{
    // The member pointer is kept so that the handler and `applySettings` read and write the same
    // field.
    topField_ = field;
    top_ = checkBox(Lang::StayOnTop, "Top", "top", store_.SETTINGS.STAYONTOP.*field);
    connect(top_, &QCheckBox::toggled, this, [this](bool on) {
        store_.SETTINGS.STAYONTOP.*topField_ = on;
        ToolWindows::setStayOnTop(this, on);
        store_.applySavingRule();
    });
    // The box was checked before the connection existed, so the window flag is applied here
    // directly.
    ToolWindows::setStayOnTop(this, store_.SETTINGS.STAYONTOP.*field);
    return top_;
}
