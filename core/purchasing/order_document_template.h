#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace morvane::purchasing {

// The two word-processor formats an order document can have.
enum class DocumentKind { Odt, Docx };

// By the file name's extension (case ignored); none for anything else.
std::optional<DocumentKind> documentKindOf(const QString &fileName);

// Fills a template document: every "%%NAME%%" whose name is a key of
// `values` becomes the value (line breaks in it become line breaks in the
// document), wherever the word processor split the placeholder into
// several runs of one paragraph. Placeholders not in `values` stay as they
// are. The template is untrusted: a broken archive, a missing or broken
// text part or an oversized part gives nothing and the reason in `error`.
// `found` receives the names of the placeholders that were replaced.
std::optional<QByteArray> fillDocumentTemplate(const QByteArray &templateBytes, DocumentKind kind,
                                               const QMap<QString, QString> &values, QString *error = nullptr,
                                               QSet<QString> *found = nullptr);

// The same for the text part alone (content.xml, word/document.xml).
std::optional<QByteArray> fillTemplatePart(const QByteArray &xml, DocumentKind kind,
                                           const QMap<QString, QString> &values, QString *error = nullptr,
                                           QSet<QString> *found = nullptr);

// The template shipped with the program: the supplier's address, the
// customer number and the order text, one placeholder each.
QByteArray defaultDocumentTemplate(DocumentKind kind);

// The visible text of a document (paragraphs as lines), for checks.
std::optional<QString> documentText(const QByteArray &documentBytes, DocumentKind kind, QString *error = nullptr);

}  // namespace morvane::purchasing
