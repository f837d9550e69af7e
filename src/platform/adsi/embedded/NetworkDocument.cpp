/*
 * Decodes all bytes in one stateless call, so a sequence cut off at the end is an error too, not
 * input awaiting more.
 */
#include "platform/adsi/embedded/NetworkDocument.h"

#include <QStringDecoder>

#include "platform/adsi/embedded/JsonValues.h"

namespace platform::embedded {

QString networkText(const QByteArray& utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError()) invalidNetworkData(QStringLiteral("the file is not UTF-8 text."));
    return text;
}

}  // namespace platform::embedded
