#pragma once
// A small reader of the usual rich-text format: groups, paragraphs, line breaks, tabs, bold,
// italic, underline, font sizes, colours and escaped characters, into a Qt text document.
// Font, colour and style tables and destinations it does not know are skipped. Any input,
// however malformed, is read to its end in one pass.
#include <QByteArray>

class QTextDocument;

class RtfReader {
  public:
    // Replaces the document's content with the text of rtf.
    static void read(const QByteArray& rtf, QTextDocument& document);
};
