// The rich-text reader of the notes window: any bytes are read to their end into a document.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "browse/RtfReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Documents lay out their text with fonts, which need the application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTextDocument document;
    // Read in place: a read past the end is then one past the fuzzer's own buffer, which
    // AddressSanitizer reports, and not into a copy's terminating NUL.
    RtfReader::read(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
                    document);
    (void)document.toPlainText();
    return 0;
}
