#pragma once

#include <QWidget>

class CaptionRegistry;
class LanguageText;
class QComboBox;
class QPushButton;
class QRadioButton;

// The encoding box beside a text pane: the 27 encodings of the Encoding menu, the direction and "Apply".
class EncodingBox : public QWidget {
    Q_OBJECT
public:
    // Captions are registered under `owner` (the window), which drops them.
    EncodingBox(CaptionRegistry& captions, const LanguageText& language, QWidget* owner);

    int code() const;
    int direction() const;  // 0 "---> UTF8", 1 "UTF8 --->"
    void setCode(int code);
    void setDirection(int direction);
    QPushButton* applyButton() const { return apply_; }

private:
    QComboBox* codes_;
    QRadioButton* toUtf8_;
    QRadioButton* fromUtf8_;
    QPushButton* apply_;
};
