#pragma once

#include "settings/Layout.h"

#include <QTimer>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

// A row of buttons folded to a small "<" handle; moving the mouse over the handle slides it open, and after
// a while it folds again.
class SlideOutPanel : public QWidget {
    Q_OBJECT
public:
    SlideOutPanel(int openWidth, int holdMs, QWidget* parent = nullptr);

    void addButton(QWidget* button);
    const SlideOut& state() const { return state_; }
    void hoverHandle();

private:
    void tick();

    SlideOut state_;
    QTimer timer_;
    QToolButton* handle_;
    QHBoxLayout* row_;
};
