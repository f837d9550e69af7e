/*
 * Reads small key and value files into hashes, or takes a single line from one. The three readers
 * share one loader with an upper size limit, and none of them throws for a file that cannot be
 * opened: the result is then simply empty. Lines that do not have the expected form are passed
 * over, so one odd line does not cost the others.
 */
#include "platform/wmi/SystemFiles.h"

#include <QFile>

namespace platform::wmi {

namespace {

// These files are a few hundred bytes; a longer one is not what it claims to be.
constexpr qint64 kMaxFileSize = 64 * 1024;

std::optional<QByteArray> readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // At most 65536 bytes are taken; a longer file is cut there, not refused.
    QByteArray data = file.read(kMaxFileSize);
    return data;
}

// A value as the shell would read it: quoted parts lose their quotes, backslashes escape
// the next character outside single quotes.
QString unquote(const QString& raw) {
    QString out;
    // A null character means outside quotes; otherwise it holds the quote that must close the
    // part. A single quote inside double quotes is therefore plain text.
    QChar quote;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (quote.isNull() && (c == u'"' || c == u'\'')) {
            quote = c;
        } else if (!quote.isNull() && c == quote) {
            quote = QChar();
        } else if (c == u'\\' && quote != u'\'' && i + 1 < raw.size()) {
            out += raw[++i];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QHash<QString, QString> readAssignments(const QString& path) {
    QHash<QString, QString> values;
    std::optional<QByteArray> data = readSmallFile(path);
    if (!data) return values;
    for (const QString& line : QString::fromUtf8(*data).split(u'\n')) {
        const QString text = line.trimmed();
        const qsizetype eq = text.indexOf(u'=');
        // This drops comments, lines without "=" (-1) and lines with an empty key (0).
        if (text.startsWith(u'#') || eq <= 0) continue;
        // Only the first "=" divides, so a value may contain more of them. A repeated key keeps
        // its last value.
        values.insert(text.left(eq).trimmed(), unquote(text.mid(eq + 1).trimmed()));
    }
    return values;
}

QHash<QString, qint64> readMeminfo(const QString& path) {
    QHash<QString, qint64> fields;
    std::optional<QByteArray> data = readSmallFile(path);
    if (!data) return fields;
    for (const QByteArray& line : data->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        // "MemTotal:       16314076 kB"
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        // The number is the first word after the colon; the unit behind it is not looked at.
        // value(0) gives an empty text if there is no word, which then fails to convert.
        const qint64 value = parts.value(0).toLongLong(&ok);
        if (ok) fields.insert(QString::fromLatin1(line.left(colon)), value);
    }
    return fields;
}

std::optional<QString> firstLine(const QString& path) {
    std::optional<QByteArray> data = readSmallFile(path);
    if (!data) return std::nullopt;
    const QString line = QString::fromUtf8(data->left(data->indexOf('\n'))).trimmed();
    // A blank line counts as no value, so a caller needs to test only the optional.
    if (line.isEmpty()) return std::nullopt;
    return line;
}

}  // namespace platform::wmi
