#pragma once

#include "generators/pages/GeneratorContext.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The Section Note window: a comment block with a heading and, with "Make" on, a second note.
class SectionNoteWindow : public QDialog {
    Q_OBJECT
public:
    SectionNoteWindow(const GeneratorContext& context, QWidget* parent = nullptr);
    ~SectionNoteWindow() override;

    void create();
    void fillDefaults();
    void clearFields();

private:
    const GeneratorContext& context_;
    QLineEdit* section_;
    QLineEdit* note_;
    QCheckBox* make_;
};

using TForm4 = SectionNoteWindow;
