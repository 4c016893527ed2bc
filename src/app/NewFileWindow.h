#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QLabel;
struct AppContext;

// Asks for the name of a new document; also offers to open a file, a project or the change log instead.
class NewFileWindow : public QDialog {
    Q_OBJECT
public:
    explicit NewFileWindow(AppContext& context, QWidget* parent = nullptr);
    ~NewFileWindow() override;

    void setExitEnabled(bool enabled);
    QString fileName() const;
    void setFileName(const QString& name);
    // Set when "Open File", "Open Project" or "Change log" ended the window.
    bool closedByCommand = false;

    std::function<bool()> openFile;     // runs "Open ..."; true when a tab is open afterwards
    std::function<bool()> openProject;  // runs "Open Project"; true when a project opened
    void setOpenProject(std::function<bool()> handler);
    std::function<bool()> openChangeLog;  // true when a tab is open afterwards
    std::function<void()> exitProgram;    // asks and ends the program

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createFile();
    void useDefaultName();
    void closeByCommand();

    AppContext& context_;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QPushButton* create_;
    QPushButton* cancel_;
    QPushButton* default_;
    QPushButton* clear_;
    QPushButton* exit_;
    QPushButton* open_;
    QPushButton* project_;
    QLabel* changeLog_;
};

using TForm6 = NewFileWindow;
