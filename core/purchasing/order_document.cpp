/*
 * Turns a supplier's order lines into an .odt or .docx document and books the order. orderDocument
 * checks the output kind, reads or picks the template and fills it before booking, then hands
 * writing the file to bookOrder as its send step. Placeholder values come from the supplier's
 * address record, found by e-mail in supplierRecord, plus the order text. The other functions keep
 * the template choice in a one-line file and give output and template paths in an order folder
 * under the data path.
 */
#include "core/purchasing/order_document.h"

#include "core/addresses/address_book.h"
#include "core/addresses/address_fields.h"
#include "core/app/process_launcher.h"
#include "core/app/workspace.h"
#include "core/base/atomic_file.h"
#include "core/dbase/dbf_error.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>

namespace morvane::purchasing {

const std::vector<DocumentPlaceholder> &documentPlaceholders()
{
    // Field numbers run 0 to 13 in ascending order without gaps; supplierRecord collects values in
    // list order, so a value's list position equals its field number, which placeholderValues
    // relies on. The order text placeholder, with -1, is filled from the order instead of the
    // address.
    static const std::vector<DocumentPlaceholder> list = {
        {QStringLiteral("%%COMPANY%%"), 0},   {QStringLiteral("%%NAME%%"), 1},
        {QStringLiteral("%%FIRSTNAME%%"), 2}, {QStringLiteral("%%TITLE%%"), 3},
        {QStringLiteral("%%STREETNO%%"), 4},  {QStringLiteral("%%ZIP%%"), 5},
        {QStringLiteral("%%CITY%%"), 6},      {QStringLiteral("%%COUNTRY%%"), 7},
        {QStringLiteral("%%PHONE%%"), 8},     {QStringLiteral("%%FAX%%"), 9},
        {QStringLiteral("%%MOBILE%%"), 10},   {QStringLiteral("%%EMAIL%%"), 11},
        {QStringLiteral("%%MORE%%"), 12},     {QStringLiteral("%%CUSTOMERNO%%"), 13},
        {kOrderTextPlaceholder, -1},
    };
    return list;
}

std::optional<QStringList> supplierRecord(addresses::AddressBook &suppliers, const QString &email)
{
    dbase::Table &table = suppliers.table();
    if (!table.isOpen())
        return std::nullopt;
    suppliers.clearSearch();
    try {
        // The match on the e-mail field is exact and case-sensitive, and the first matching record
        // wins.
        for (table.first(); !table.eof(); table.next()) {
            if (addresses::addressText(table, addresses::AddressField::Email) != email)
                continue;
            QStringList fields;
            for (const DocumentPlaceholder &p : documentPlaceholders())
                if (p.field >= 0)
                    fields << addresses::addressText(table, addresses::AddressField(p.field));
            // The cursor is put back on the first record both on a match and after a full scan
            // without one; a table read error ends the search like no match.
            table.first();
            return fields;
        }
        table.first();
    } catch (const dbase::DbfError &) {
    }
    return std::nullopt;
}

QMap<QString, QString> placeholderValues(const std::optional<QStringList> &supplier, const QString &orderText)
{
    QMap<QString, QString> values;
    // Without a supplier record only the order text placeholder gets a value; the address
    // placeholders are left out of the map.
    for (const DocumentPlaceholder &p : documentPlaceholders()) {
        if (p.field < 0)
            values.insert(p.name, orderText);
        else if (supplier)
            values.insert(p.name, supplier->value(p.field));
    }
    return values;
}

// error must not be null: each failure path writes it and returns an empty name.
QString writeNewNumbered(const QString &wanted, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(wanted);
    const QString stem = info.path() + u'/' + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // Tries the wanted name, then stem-2, stem-3 up to 9999: for "/d/Bestellung.docx" the second
    // try is "/d/Bestellung-2.docx"; completeBaseName keeps inner dots, so "a.tar.gz" gives
    // "a.tar-2.gz".
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? wanted : stem + u'-' + QString::number(n) + suffix;
        QFile file(name);
        // NewOnly makes the open fail on an existing file, so no earlier document is overwritten;
        // only a failure for a name that exists moves on, any other stops with the error.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(name))
                continue;
            *error = file.errorString();
            return {};
        }
        // A short write or failed flush removes the partly written file so no broken document is
        // left.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            *error = file.errorString();
            file.close();
            file.remove();
            return {};
        }
        file.close();
        return name;
    }
    *error = QStringLiteral("no free file name beside %1").arg(wanted);
    return {};
}

OrderDocumentOutcome orderDocument(app::Workspace &ws, const QString &supplierEmail, const OrderDocumentRun &run,
                                   const std::vector<articles::ArticleIdentity> *marked)
{
    i18n::Translator &t = ws.translator;
    auto refuse = [&](OrderResult result, const QString &text, const QString &why) {
        ws.prompter->inform({0, t.translate(text) + (why.isEmpty() ? QString() : u' ' + why), {}, base::Icon::Error});
        return OrderDocumentOutcome{result, why, {}};
    };
    const std::vector<int> rows = supplierRows(ws, supplierEmail, marked);
    if (rows.empty())
        return {OrderResult::Invalid, {}, {}};
    const auto kind = documentKindOf(run.outputFile);
    if (!kind)
        return refuse(OrderResult::Invalid, QStringLiteral("Das Dokument muss eine .odt oder .docx Datei sein:"),
                      run.outputFile);

    // Everything that can fail before the booking is done first, so a
    // template that cannot be used books nothing.
    QByteArray templateBytes;
    if (run.templateFile.isEmpty()) {
        templateBytes = defaultDocumentTemplate(*kind);
    } else {
        const auto templateKind = documentKindOf(run.templateFile);
        QFile file(run.templateFile);
        // The template must be of the output's kind; an unrecognised template gives no kind, which
        // never equals the output's.
        if (templateKind != kind)
            return refuse(OrderResult::Invalid,
                          QStringLiteral("Die Word Vorlage hat nicht das Format des Dokuments:"), run.templateFile);
        if (!file.open(QIODevice::ReadOnly))
            return refuse(OrderResult::IoError, QStringLiteral("Die Word Vorlage kann nicht gelesen werden:"),
                          run.templateFile + QStringLiteral(" (") + file.errorString() + u')');
        templateBytes = file.readAll();
    }

    const std::vector<OrderLine> lines = orderLines(ws, rows);
    // The opening and closing texts belong to the mail, not the document.
    OrderMailSettings blocksOnly = ws.articleSettings.orderMail;
    blocksOnly.openingText.clear();
    blocksOnly.closingText.clear();
    QStringList text = orderText(ws, lines, blocksOnly, run.options);
    // Leading empty lines are dropped so the text at the placeholder starts with content.
    while (!text.isEmpty() && text.first().isEmpty())
        text.removeFirst();
    QString fillError;
    QSet<QString> found;
    const auto document = fillDocumentTemplate(
        templateBytes, *kind, placeholderValues(run.supplier, text.join(u'\n')), &fillError, &found);
    if (!document)
        return refuse(OrderResult::IoError, QStringLiteral("Die Word Vorlage kann nicht gelesen werden:"),
                      fillError);
    // A document without its order lines must not stand for a booked order.
    if (!found.contains(kOrderTextPlaceholder))
        return refuse(OrderResult::Invalid,
                      QStringLiteral("Die Word Vorlage enthält den Platzhalter %%ORDERTEXT%% nicht:"),
                      run.templateFile);

    QString written;
    QString writeError;
    // The file is written inside bookOrder as its send step; an empty name from writeNewNumbered
    // reports failure with the write error.
    const OrderOutcome booked = bookOrder(ws, lines, run.userName, run.lagerneutral, [&] {
        written = writeNewNumbered(run.outputFile, *document, &writeError);
        return SendReport{!written.isEmpty(), writeError};
    });
    switch (booked.result) {
    case OrderResult::Booked: break;
    case OrderResult::SendFailed:
        // The send step fails only with an empty name, so no file was written; the failure is
        // reported as IoError.
        return refuse(OrderResult::IoError, QStringLiteral("Das Dokument kann nicht geschrieben werden:"),
                      writeError);
    // AccessRefused is passed on with bookOrder's error and without a message from here.
    case OrderResult::AccessRefused: return {booked.result, booked.error, {}};
    default:
        // No document may stand for an order that is not booked.
        if (!written.isEmpty())
            QFile::remove(written);
        // An article deleted in the meantime gets its own text saying nothing was ordered; other
        // results show bookOrder's error.
        if (booked.result == OrderResult::ArticleGone)
            return refuse(booked.result,
                          QStringLiteral(
                              "Ein Artikel der Bestellung wurde inzwischen gelöscht. Es wurde nichts bestellt."),
                          {});
        return refuse(booked.result, QStringLiteral("Die Bestellung konnte nicht gespeichert werden:"),
                      booked.error);
    }
    // The document opens only when a launcher is given; written is the name actually used, which
    // may carry a number.
    if (run.launcher)
        run.launcher->start(QStringLiteral("xdg-open"), {written});
    return {OrderResult::Booked, {}, written};
}

namespace {

QString choiceFile(const app::Workspace &ws)
{
    return ws.folders.appdatapath + QStringLiteral("wordvorlage.txt");
}

}  // namespace

QString loadTemplateChoice(const app::Workspace &ws)
{
    QFile file(choiceFile(ws));
    // A missing or unreadable file gives an empty choice.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One line; anything after it is not ours.
    return QString::fromUtf8(file.read(4096)).section(u'\n', 0, 0).trimmed();
}

bool storeTemplateChoice(const app::Workspace &ws, const QString &templateFile)
{
    // Line breaks are removed so loadTemplateChoice, reading only the first line, gets the whole
    // path back.
    return base::AtomicFile::write(choiceFile(ws), QString(templateFile).remove(u'\n').toUtf8() + "\n").ok;
}

QString nextDocumentName(const app::Workspace &ws, DocumentKind kind)
{
    const QString folder = ws.folders.appdatapath + QStringLiteral("Bestellungen");
    // Creates the folder if missing; the name is fixed, and writeNewNumbered numbers it when it is
    // taken.
    QDir().mkpath(folder);
    return folder + (kind == DocumentKind::Odt ? QStringLiteral("/Bestellung.odt") : QStringLiteral("/Bestellung.docx"));
}

QString shippedTemplateFile(const app::Workspace &ws, DocumentKind kind, QString *error)
{
    const QString path = QFileInfo(nextDocumentName(ws, kind)).absolutePath()
                         + (kind == DocumentKind::Odt ? QStringLiteral("/Vorlage.odt") : QStringLiteral("/Vorlage.docx"));
    // An existing template file is kept as it is, so a template edited by the user is never
    // replaced by the default.
    if (QFileInfo::exists(path))
        return path;
    const base::AtomicFile::Result written = base::AtomicFile::write(path, defaultDocumentTemplate(kind));
    if (!written) {
        if (error)
            *error = written.error;
        return {};
    }
    return path;
}

}  // namespace morvane::purchasing
