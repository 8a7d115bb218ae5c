/*
 * Composes the text of an order mail: the opening text, one block of lines per ordered article,
 * and the closing text. These are joined with CRLF into an OrderMailDraft, which also records the
 * recipient, copy address and order lines. Each block reads the article's fields and translated
 * labels from the workspace. The same text feeds both the mail body and, through mailPrintLines,
 * the printed mail with its header lines.
 */
#include "core/purchasing/order_text.h"

#include "core/articles/article_numbers.h"

namespace morvane::purchasing {

using articles::Article;

namespace {

QStringList linesOf(const QString &text)
{
    // CRLF becomes LF first, so texts with either line ending split into the same lines. A lone CR
    // stays inside its line.
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return plain.split(u'\n');
}

// The extra field's list column: 0 the name, k + 1 field k.
QString columnValue(const Article &a, int column)
{
    // Column 0 or below gives the name, and column 3 gives field 2. A column beyond kFieldCount
    // gives an empty value.
    if (column <= 0)
        return a.name;
    return column <= articles::kFieldCount ? a.field(column - 1) : QString();
}

}  // namespace

QStringList orderBlock(app::Workspace &ws, const Article &a, const QString &quantityText, bool customerNumber,
                       const OrderMailSettings &settings, const OrderTextOptions &options)
{
    i18n::Translator &t = ws.translator;
    QStringList lines;
    const QString customer = a.field(articles::KundennrBeimLieferanten);
    // The customer number line appears only when asked for and when the article has one.
    if (customerNumber && !customer.isEmpty())
        lines << t.message(91) + u' ' + customer;
    lines << t.message(24) + u' ' + a.name;
    const QString supplierNumber = a.field(articles::LieferantenArtikelNr);
    const QString ownNumber = articles::GetFirstartnr(a.field(articles::ArtikelNr));
    // Under label message 25, the line carries the supplier's number when there is one, plus the
    // internal number on its own line if configured. Otherwise it carries the internal number if
    // the option asks for it, and else the barcode.
    if (!supplierNumber.isEmpty()) {
        lines << t.message(25) + u' ' + supplierNumber;
        if (settings.includeInternalArticleNumber)
            lines << t.message(166) + u' ' + ownNumber;
    } else if (options.internalNumberWhenNoSupplierNumber) {
        lines << t.message(25) + u' ' + ownNumber;
    } else {
        lines << t.message(25) + u' ' + a.field(articles::Barcode);
    }
    QString quantity = t.message(26) + u' ' + quantityText;
    const QString packing = a.field(articles::Verpackungshinweis);
    // The packing hint is appended in parentheses to the quantity line, not given a line of its
    // own.
    if (!packing.isEmpty())
        quantity += QStringLiteral(" (") + t.message(89) + QStringLiteral(": ") + packing + u')';
    lines << quantity;
    // The purchase price line is left out when the option says so; the price unit, if any, follows
    // it in parentheses.
    if (!options.leaveOutPurchasePrice) {
        QString price = t.message(27) + u' ' + a.field(articles::EkPreis);
        const QString unit = a.field(articles::Preiseinheit);
        if (!unit.isEmpty())
            price += QStringLiteral(" (") + unit + u')';
        lines << price;
    }
    const QString hint = a.field(articles::Bestellhinweis);
    if (!hint.isEmpty())
        lines << t.message(88) + u' ' + hint;
    // A delivery time that is no number ("abc") gives no date line.
    if (const auto days = base::Decimal::parse(a.view(articles::LieferzeitInTagen), ws.format);
        days && days->toInt64() >= 0 && days->toInt64() <= 36500)
        lines << t.message(92) + u' ' + ws.format.formatDate(ws.clock.today().addDays(days->toInt64()));
    // The extra field line uses the label as typed, without translation.
    if (settings.extraFieldEnabled)
        lines << settings.extraFieldLabel + u' ' + columnValue(a, settings.extraFieldColumn);
    return lines;
}

QStringList orderText(app::Workspace &ws, const std::vector<OrderLine> &lines, const OrderMailSettings &settings,
                      const OrderTextOptions &options)
{
    QStringList text = linesOf(settings.openingText);
    bool customerNumberGiven = false;
    // With more than one article each block is followed by an empty line. A single article gets
    // none.
    const bool several = lines.size() > 1;
    for (const OrderLine &line : lines) {
        const int row = line.article.find(ws.articles);
        // Lines whose article can no longer be found are skipped without notice.
        if (row < 0)
            continue;
        const Article &a = ws.articles[std::size_t(row)];
        // The customer number is offered until one article has printed it, so it appears at most
        // once per mail. With articles A (no number), B (123) and C (456), only B's block carries
        // it.
        text << orderBlock(ws, a, line.quantity.text, !customerNumberGiven, settings, options);
        if (!a.view(articles::KundennrBeimLieferanten).isEmpty())
            customerNumberGiven = true;
        if (several)
            text << QString();
    }
    text << linesOf(settings.closingText);
    return text;
}

OrderMailDraft orderMailDraft(app::Workspace &ws, const QString &recipient, const std::vector<OrderLine> &lines,
                              const OrderMailSettings &settings, const OrderTextOptions &options)
{
    OrderMailDraft draft;
    draft.recipient = recipient;
    draft.copyTo = settings.copyAddress;
    draft.lines = lines;
    draft.text = orderText(ws, lines, settings, options).join(QStringLiteral("\r\n"));
    // When the lines come from several articles, the manufacturer of the last one found wins.
    for (const OrderLine &line : lines) {
        const int row = line.article.find(ws.articles);
        if (row >= 0)
            draft.manufacturer = ws.articles[std::size_t(row)].field(articles::Hersteller);
    }
    return draft;
}

QStringList mailPrintLines(i18n::Translator &t, const OrderMailDraft &draft)
{
    // Three header lines and a blank line come before the body, which is split back into lines.
    QStringList lines{t.translate(QString::fromUtf8("Empfänger:")) + u' ' + draft.recipient,
                      t.translate(QStringLiteral("Kopie an:")) + u' ' + draft.copyTo,
                      t.translate(QStringLiteral("Betreff:")) + u' ' + draft.finalSubject(), QString()};
    return lines + linesOf(draft.text);
}

}  // namespace morvane::purchasing
