#pragma once
// Reads the JSON form of a network strictly: a document that a lenient reader would take
// only in part (bytes that are not UTF-8, a key given twice, of which one value would be
// dropped) or that nests deeper than any network needs is refused as invalid data.
#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>

namespace platform::embedded {

// Deeper documents are refused before the importer's recursion could exhaust the stack.
constexpr int kMaxDocumentDepth = 1000;

// The text of a network file's bytes.
QString networkText(const QByteArray& utf8);
nlohmann::json parseNetworkDocument(const QString& text);
// The same from the file's bytes, refused as networkText refuses them: a large description
// is read without a copy of its text beside the document being built.
nlohmann::json parseNetworkDocument(const QByteArray& utf8);

}  // namespace platform::embedded
