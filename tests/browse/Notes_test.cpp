// The notes window with a notes file that is there, one that is missing, and one that is
// not well formed; and where it looks for the file.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "browse/frmNotes.h"

namespace {

class Notes : public ::testing::Test {
  protected:
    QString folderWith(const QByteArray& content) {
        QFile file(dir.filePath(QStringLiteral("notes.rtf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return dir.path();
    }
    QTemporaryDir dir;
};

TEST_F(Notes, ShowsTheFileBesideTheProgramFormatted) {
    frmNotes notes(nullptr, folderWith(R"({\rtf1\ansi Read {\b this} first.\par Then act.})"));
    EXPECT_EQ(notes.windowTitle(), QStringLiteral("ADSI Notes"));
    EXPECT_EQ(notes.cmdClose->text(), QStringLiteral("Close"));
    EXPECT_TRUE(notes.RichTextBox1->isReadOnly());
    for (QWidget* control :
         {static_cast<QWidget*>(notes.RichTextBox1), static_cast<QWidget*>(notes.cmdClose)})
        EXPECT_EQ(control->accessibleDescription(), control->objectName());
    EXPECT_EQ(notes.RichTextBox1->toPlainText(), QStringLiteral("Read this first.\nThen act."));
    QTextCursor bold = notes.RichTextBox1->document()->find(QStringLiteral("this"));
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(Notes, SaysSoWhenTheFileIsMissing) {
    frmNotes notes(nullptr, dir.path());
    const QString shown = notes.RichTextBox1->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The notes cannot be shown")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(dir.filePath(QStringLiteral("notes.rtf"))));
}

TEST_F(Notes, ShowsWhatItCanOfAMalformedFile) {
    frmNotes notes(nullptr, folderWith("{\\rtf1 {\\b half \\'4"));
    EXPECT_EQ(notes.RichTextBox1->toPlainText(), QStringLiteral("half "));
}

TEST_F(Notes, ShippedNotesAreFoundAmongTheProgramsFilesAndReadable) {
    // By default the window asks the system services, here this machine's, where the
    // program's files lie: the build tree lays them out as an installation does.
    frmNotes notes(nullptr);
    EXPECT_TRUE(notes.RichTextBox1->toPlainText().startsWith(QStringLiteral("Dirwarden: notes")));
}

TEST(NotesFile, LiesInTheProgramFolderWithOneSeparator) {
    EXPECT_EQ(frmNotes::notesFilePath(QStringLiteral("/")), QStringLiteral("/notes.rtf"));
    EXPECT_EQ(frmNotes::notesFilePath(QStringLiteral(" /opt/dirwarden/bin ")),
              QStringLiteral("/opt/dirwarden/bin/notes.rtf"));
    EXPECT_EQ(frmNotes::notesFilePath(QStringLiteral("/opt/dirwarden/bin/")),
              QStringLiteral("/opt/dirwarden/bin/notes.rtf"));
}

}  // namespace
