#pragma once

#include "core/i18n/translator.h"
#include "core/sales/document.h"
#include "core/sales/document_layout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace morvane::sales {

// The rule set an electronic invoice declares. En16931 is the European norm
// itself, as a ZUGFeRD / Factur-X PDF of the profile "EN 16931" carries it;
// XRechnung is the German public buyers' stricter use of it, which wants
// the buyer reference, both electronic addresses, a seller contact and the
// bank account.
enum class CiiProfile { En16931, XRechnung };

// The document type code of a kind: 380 invoice, 381 credit note; nullopt
// for the kinds that are no invoice (quote, delivery note, order ...).
std::optional<int> ciiTypeCode(DocumentKind kind);

// Why the document cannot be written as an electronic invoice: the kind
// refused, or each missing or unusable field by name. Empty: it can be.
QStringList eInvoiceProblems(const DocumentFile &file, const Document &document, DocumentKind kind,
                             CiiProfile profile, i18n::Translator &translator);

// The invoice in UN/CEFACT Cross Industry Invoice syntax (D16B), UTF-8.
// Call only when eInvoiceProblems is empty.
QByteArray ciiInvoiceXml(const DocumentFile &file, const Document &document, DocumentKind kind, CiiProfile profile);

// A two-letter country code for an address's country text ("D",
// "Deutschland", "AT" ...); empty text means Germany. Empty when unknown.
QString countryCode(const QString &country);

// An IBAN with its blanks removed whose check digits are right.
bool isValidIban(const QString &iban);

}  // namespace morvane::sales

namespace morvane::sales {

struct EInvoiceFileResult {
    QStringList problems;  // nothing was written because of these
    QString error;         // the system's reason when writing failed
    bool written() const { return problems.isEmpty() && error.isEmpty(); }
};

// Checks the document, then writes its XML whole to `path` (an existing
// file is only replaced once the new one is complete).
EInvoiceFileResult writeCiiFile(const QString &path, const DocumentFile &file, const Document &document,
                                DocumentKind kind, CiiProfile profile, i18n::Translator &translator);

}  // namespace morvane::sales
