#pragma once

#include "core/purchasing/order_document_template.h"
#include "core/purchasing/order_text.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace morvane::app {
class ProcessLauncher;
}

namespace morvane::addresses {
class AddressBook;
}

namespace morvane::purchasing {

// The placeholders a template may hold and the supplier table's field
// (by position) each stands for; the order text has none (-1).
struct DocumentPlaceholder {
    QString name;
    int field;
};
const std::vector<DocumentPlaceholder> &documentPlaceholders();
inline const QString kOrderTextPlaceholder = QStringLiteral("%%ORDERTEXT%%");

// The fields of the first supplier record (table order) whose e-mail is
// exactly `email`; none when there is no such supplier.
std::optional<QStringList> supplierRecord(addresses::AddressBook &suppliers, const QString &email);

// What replaces which placeholder: the supplier's fields when the supplier
// is known (otherwise the address placeholders stay visible) and always
// the order text.
QMap<QString, QString> placeholderValues(const std::optional<QStringList> &supplier, const QString &orderText);

// Everything an order document needs besides the workspace.
struct OrderDocumentRun {
    QString templateFile;           // empty: the program's own template of the output's kind
    QString outputFile;             // wanted name; a free numbered name beside it when taken
    std::optional<QStringList> supplier;  // the supplier's record, when found
    OrderTextOptions options;
    QString userName;
    bool lagerneutral = false;
    app::ProcessLauncher *launcher = nullptr;  // opens the document when given
};

struct OrderDocumentOutcome {
    OrderResult result = OrderResult::Invalid;
    QString error;
    QString file;  // the document written
};

// One order to a supplier as a document: the articles that need ordering
// (or the marked ones of that supplier), their blocks as the order text,
// the template filled; the document is written as a new file and only
// then is the order booked. When the booking fails the document is removed
// again, so no document exists for an order that was not booked. Reports
// to the user through the prompter.
OrderDocumentOutcome orderDocument(app::Workspace &ws, const QString &supplierEmail, const OrderDocumentRun &run,
                                   const std::vector<articles::ArticleIdentity> *marked = nullptr);

// The wanted name when it is free, otherwise "name-2.ext", "name-3.ext"...
// Opens the file as new, so an existing file is never overwritten.
QString writeNewNumbered(const QString &wanted, const QByteArray &bytes, QString *error);

// "Word Vorlage auswählen...": the chosen template, kept per user; empty
// when none was chosen yet.
QString loadTemplateChoice(const app::Workspace &ws);
bool storeTemplateChoice(const app::Workspace &ws, const QString &templateFile);

// Where the program writes order documents: a folder "Bestellungen" in the
// per-user folder, made when missing; the wanted name of the next one.
QString nextDocumentName(const app::Workspace &ws, DocumentKind kind);

// The shipped template as a file beside the order documents
// ("Bestellungen/Vorlage.odt" or ".docx"), written when it is not there
// yet. One that is there is kept, so a user's changes to it stay. Empty,
// and the reason in `error`, when it cannot be written.
QString shippedTemplateFile(const app::Workspace &ws, DocumentKind kind, QString *error = nullptr);

}  // namespace morvane::purchasing
