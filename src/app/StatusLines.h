#pragma once

#include <QString>
#include <QWidget>

class CaptionRegistry;
class DocumentTabs;
class QLabel;
class ScintillaEditor;
class SlideOutPanel;

// The two status lines below the editors: caret, line count, size, changed marker, path and selection on the
// first; the dialog header, the notice field and the bookmark buttons on the second.
class StatusLines : public QWidget {
    Q_OBJECT
public:
    // Captions are registered under `captionOwner` (the main window drops them with its own).
    StatusLines(CaptionRegistry& captions, const void* captionOwner, DocumentTabs& documents, QWidget* parent);

    // The current document's figures; empty fields when there is none.
    void showDocument(const DocumentTabs& documents, const ScintillaEditor* editor, const QString& dialogCaption);
    // The notice field (language fallback and similar short notes); hidden while empty.
    void showNotice(const QString& text);
    void setLinesVisible(bool first, bool second);
    // A feature's own field at the right end of the second line (the spelling language).
    void addField(QWidget* field);

private:
    QWidget* lowerLine_ = nullptr;
    QWidget* lowerLine2_ = nullptr;
    QLabel* caretFirst_ = nullptr;
    QLabel* caretSecond_ = nullptr;
    QLabel* linesLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* changedLabel_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QLabel* selectionLabel_ = nullptr;
    QLabel* dialogLabel_ = nullptr;
    QLabel* noticeLabel_ = nullptr;
    SlideOutPanel* bookmarkPanel_ = nullptr;
};
