#pragma once

#include "generators/pages/GeneratorContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The Upper Note window: the comment block that opens a script file with its author and a note.
class UpperNoteWindow : public QDialog {
    Q_OBJECT
public:
    UpperNoteWindow(const GeneratorContext& context, QWidget* parent = nullptr);
    ~UpperNoteWindow() override;

    void create();
    void fillDefaults();
    void clearFields();

private:
    const GeneratorContext& context_;
    QLineEdit* createdBy_;
    QLineEdit* note_;
};

using TForm3 = UpperNoteWindow;
