/*
 * Shows notes.rtf from the program folder in a read-only text box. The constructor builds the
 * controls and then loads the file, so the text, or a message saying why it cannot be shown, is in
 * place before the window appears.
 */
#include "browse/frmNotes.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "browse/RtfReader.h"
#include "core/Blanks.h"
#include "directory/SystemServices.h"
#include "ui/Services.h"
#include "ui/gui/CancelKey.h"
#include "ui/gui/Named.h"

using ui::named;

namespace {
// The largest notes file shown; anything bigger is not a notes file.
constexpr qint64 kMaxNotesSize = 16 * 1024 * 1024;
}  // namespace

frmNotes::frmNotes(QWidget* owner, const QString& programFolder) : QWidget(owner) {
    named(this, QStringLiteral("frmNotes"));
    // An owned tool window: it stays in front of the main window and closes with it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The object is destroyed once closed, so whoever keeps a pointer to it needs one that
    // notices, such as a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ADSI Notes"));
    RichTextBox1 = named(new QTextEdit(this), QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    // Tabs of notes indent bullets and numbers, a few characters deep.
    RichTextBox1->setTabStopDistance(
        4 * RichTextBox1->fontMetrics().horizontalAdvance(QLatin1Char('x')));
    RichTextBox1->setAccessibleName(QStringLiteral("ADSI Notes"));
    RichTextBox1->setFixedSize(560, 420);
    cmdClose = named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("cmdClose"));
    cmdClose->setMinimumWidth(90);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(RichTextBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdClose, &QPushButton::clicked, this, [this] { ui::guard([this] { close(); }); });

    // Must come last, as it writes into RichTextBox1. A null folder means the program's own
    // folder; a caller may pass another.
    Form_Load(programFolder.isNull() ? directory::systemServices().programFolder() : programFolder);
}

void frmNotes::keyPressEvent(QKeyEvent* event) {
    // Close is the cancel button.
    if (!ui::pressCancelOnEscape(event, cmdClose)) QWidget::keyPressEvent(event);
}

// Adds a slash only where one is needed: "C:/App" and "C:/App/" both give "C:/App/notes.rtf".
QString frmNotes::notesFilePath(const QString& programFolder) {
    QString path = core::trimBlanks(programFolder);
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path + QStringLiteral("notes.rtf");
}

void frmNotes::Form_Load(const QString& programFolder) {
    const QString path = notesFilePath(programFolder);
    QFile file(path);
    // The size is checked only after a successful open. A file of exactly 16,777,216 bytes is
    // still read; one byte more is refused before any of it is loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxNotesSize) {
        // A file that is still open here failed the size test; otherwise opening failed and
        // errorString() gives the reason.
        RichTextBox1->setPlainText(
            QStringLiteral("The notes cannot be shown: the file %1 could not be read (%2).")
                .arg(path, file.isOpen() ? QStringLiteral("it is too large") : file.errorString()));
        return;
    }
    RtfReader::read(file.readAll(), *RichTextBox1->document());
    // Puts the cursor at the beginning so that the notes open at their top.
    RichTextBox1->moveCursor(QTextCursor::Start);
}
