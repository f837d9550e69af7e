#pragma once
// The notes window: shows, formatted, the notes file that lies among the program's files. When
// the file is missing or unreadable it says so in place of the notes.
#include <QString>
#include <QWidget>

class QPushButton;
class QTextEdit;

class frmNotes : public QWidget {
    Q_OBJECT
  public:
    // Reads the notes file of programFolder; by default the folder the system services name
    // for the program's files.
    explicit frmNotes(QWidget* owner, const QString& programFolder = QString());

    // The notes file of a program folder: the folder, trimmed, with one separator, and
    // "notes.rtf".
    static QString notesFilePath(const QString& programFolder);

    QTextEdit* RichTextBox1;
    QPushButton* cmdClose;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Form_Load(const QString& programFolder);
};
