/*
 * Builds a panel from a hover handle and a row of buttons, and drives its width from a SlideOut
 * state object. Hovering over the handle tells the state, which may start a repeating timer. Each
 * tick advances the state and applies its width, then either stops the timer or adopts the
 * interval the state asks for.
 */
#include "app/SlideOutPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Forwards mouse entry through the `hovered` callback, so the panel learns of a hover without an
// event filter.
class Handle : public QToolButton {
public:
    using QToolButton::QToolButton;
    std::function<void()> hovered;

protected:
    void enterEvent(QEnterEvent* e) override
    {
        if (hovered)
            hovered();
        QToolButton::enterEvent(e);
    }
};

}  // namespace

SlideOutPanel::SlideOutPanel(int openWidth, int holdMs, QWidget* parent) : QWidget(parent), state_{openWidth, holdMs}
{
    auto* handle = new Handle(this);
    handle_ = handle;
    handle_->setText(QStringLiteral("<"));
    handle_->setAutoRaise(true);
    handle_->setFixedWidth(SlideOut::kCollapsed);
    handle->hovered = [this] { hoverHandle(); };
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(1);
    row_->addWidget(handle_);
    row_->addStretch(1);
    setFixedWidth(state_.width);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &SlideOutPanel::tick);
}

void SlideOutPanel::addButton(QWidget* button)
{
    button->setParent(this);
    // Inserts before the trailing stretch, which stays the last item, so buttons pack after the
    // handle in the order they are added.
    row_->insertWidget(row_->count() - 1, button);
}

void SlideOutPanel::hoverHandle()
{
    state_.hover();
    // Starting an active timer again would restart its countdown, so it is started only when idle.
    if (state_.running && !timer_.isActive())
        timer_.start(state_.interval);
}

void SlideOutPanel::tick()
{
    state_.tick();
    setFixedWidth(state_.width);
    if (!state_.running)
        timer_.stop();
    else if (timer_.interval() != state_.interval)
        timer_.setInterval(state_.interval);
}
