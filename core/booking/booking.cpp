/*
 * Books stock movements of one article against the shared article file and the journal. buche
 * checks the quantity, opens the write phase, finds the chosen row again by its identity, checks
 * rights, older batches and stock rules, and changes a copy of the row. It then builds the journal
 * record, appends it, and only then saves the article file, withdrawing the record and restoring
 * the row when the save fails. bookAskingFirst wraps buche so the older-batch question is asked
 * outside the write phase. UndoBooking and UndoLastBooking book the opposite movement of a journal
 * record through bookAskingFirst.
 */
#include "core/booking/booking.h"

#include "core/articles/article_editing.h"
#include "core/articles/article_io.h"
#include "core/articles/article_numbers.h"
#include "core/articles/list_calculations.h"
#include "core/articles/shared_access.h"
#include "core/base/cp1252.h"
#include "core/booking/booking_prompts.h"
#include "core/booking/quantity_field.h"

namespace morvane::booking {

namespace {

using articles::Article;
using articles::SharedAccess;
using base::Decimal;

// Shows a text of our own (message number 0) as an error, translated, with no title.
void informOwn(app::Workspace &ws, const QString &text)
{
    ws.prompter->inform({0, ws.translator.translate(text), {}, base::Icon::Error});
}

// Empty or unparsable text counts as 0, so a blank minimum stock warns only once the stock falls
// below zero.
Decimal numberOr0(const QString &text, const base::FormatSettings &format)
{
    return Decimal::parse(text, format).value_or(Decimal());
}

// Money as the journal keeps it: fixed decimals, halves to the even cent.
QString money(Decimal value, int places, const base::FormatSettings &format)
{
    // Example: 2.345 at 2 places becomes 2.34 (the half goes to the even cent), written "2,34"
    // with a comma separator.
    return value.roundedHalfEven(places).toFixed(places, format.decimalSeparator);
}

// VAT contained in a gross amount at the given rate; nothing for a rate of
// -100, which has no answer.
std::optional<Decimal> containedVat(Decimal gross, Decimal rate)
{
    // Example: gross 119 at rate 19 gives 119 × 19 / 119 = 19.
    return (gross * rate).dividedBy(rate + Decimal::fromInt(100));
}

// A value as a journal field of the text width keeps it.
JournalRecord buildRecord(const app::Workspace &ws, const BookingOptions &options, const BookingContext &context,
                          const Article &a, Direction direction, const QDateTime &now)
{
    const base::FormatSettings &format = ws.format;
    const bool issue = direction == Direction::Issue;
    const int pricePlaces = options.threePriceDecimals ? 3 : 2;
    const Decimal q = context.quantity;

    JournalRecord r;
    // Till sales and invoices booked as sales use V/S; every other booking uses -/+.
    if (context.cashRegisterVisible || context.alsverkauf)
        r[JKind] = issue ? QStringLiteral("V") : QStringLiteral("S");
    else
        r[JKind] = issue ? QStringLiteral("-") : QStringLiteral("+");
    r[JArticle] = a.name;
    r[JBarcode] = a.field(articles::Barcode);
    r[JArtNo] = articles::GetFirstartnr(a.field(articles::ArtikelNr));
    r[JAmount] = quantityText(q, options, format);
    r[JNewAmount] = a.field(articles::Menge);
    r[JDate] = now.date().toString(QStringLiteral("dd.MM.yyyy"));
    r[JTime] = now.time().toString(QStringLiteral("HH:mm:ss"));
    r[JUser] = context.userName;
    r[JBatchNo] = a.field(articles::Chargennr);
    r[JGooduntil] = a.field(articles::Haltbarkeitsdatum);
    r[JCategory] = a.field(articles::Kategorie);
    r[JBarFile] = context.barcodefilename;
    if (context.cashRegisterVisible) {
        r[JPayment] = context.paymentKind;
        // The till asks customer and cost centre once for its whole sale.
        if (!context.customer.isEmpty())
            r[JCustomer] = context.customer;
        if (!context.costCentre.isEmpty())
            r[JCostcenter] = context.costCentre;
    }
    // A replayed booking writes all its values as given, including empty ones, over the customer
    // and cost centre the till branch may have set.
    if (context.autobooking) {
        r[JCustomer] = context.customer;
        r[JCostcenter] = context.costCentre;
        r[JSerialNo] = context.serialNo;
        r[JDelivDate] = context.lieferdate;
        r[JSupplier] = context.supplier;
        r[JPallet] = context.pallet;
        r[JArea] = context.storagePlace;
    } else if (context.lieferscheineerfassen) {
        r[JDelivDate] = context.lieferdate;
        r[JSupplier] = context.supplier;
    }

    // An unparsable VAT rate counts as 0, so the VAT fields then read 0,00.
    const auto rateParsed = Decimal::parse(a.field(articles::MwstSatz), format);
    const Decimal rate = rateParsed.value_or(Decimal());
    r[JVatRate] = money(rate, 2, format);

    // The till's unit price wins over the article's "VK Preis"; when neither parses, JPrice and
    // JVat2 stay empty.
    const auto vk = context.unitPrice ? context.unitPrice : Decimal::parse(a.field(articles::VkPreis), format);
    if (vk) {
        const Decimal hundred = Decimal::fromInt(100);
        // Example without a line amount: quantity 3, price 2.50, discount 10 gives 3 × 2.50 × 90 /
        // 100 = 6.75.
        const auto price = context.lineAmount ? context.lineAmount
                                              : (q * *vk * (hundred - context.discountPercent)).dividedBy(hundred);
        if (price) {
            r[JPrice] = money(*price, pricePlaces, format);
            // The VAT is taken from the rounded price, so it matches the price printed: 6.75 at 19
            // gives 6.75 × 19 / 119 ≈ 1.0777, written 1,08.
            if (const auto vat = containedVat(price->roundedHalfEven(pricePlaces), rate))
                r[JVat2] = money(*vat, 2, format);
        }
    }
    if (const auto ek = Decimal::parse(a.field(articles::EkPreis), format)) {
        // The buying price is rounded before its VAT is taken, as the selling price is above.
        const Decimal buying = (q * *ek).roundedHalfEven(pricePlaces);
        r[JBuyingPrice] = money(buying, pricePlaces, format);
        if (const auto vat = containedVat(buying, rate))
            r[JVat] = money(*vat, 2, format);
    }
    // Profit comes from the two written texts, so it is the difference of the rounded values, e.g.
    // 6,75 − 4,00 = 2,75. It is left empty when either price is missing.
    if (issue) {
        const auto price = Decimal::parse(r[JPrice], format);
        const auto buying = Decimal::parse(r[JBuyingPrice], format);
        if (price && buying)
            r[JProfit] = money(*price - *buying, pricePlaces, format);
    }
    return r;
}

// Writes the booking's main protocol line from the record's texts and message texts 3 to 8. The
// article number is followed by the barcode when there is one. Then come the prompt answers'
// lines, and each of the five free columns that the options select and that holds text.
void writeProtocol(app::Workspace &ws, const BookingOptions &options, const Article &a, Direction direction,
                   const JournalRecord &r, const PromptAnswers *prompts)
{
    i18n::Translator &t = ws.translator;
    const bool issue = direction == Direction::Issue;
    QString number = r[JArtNo];
    if (!a.field(articles::Barcode).isEmpty())
        number += QStringLiteral(", ") + a.field(articles::Barcode);
    ws.addProtocolLine(t.message(3) + r[JAmount] + t.message(issue ? 4 : 7) + a.name + QStringLiteral(" (") + number
                       + t.message(issue ? 5 : 8) + r[JNewAmount] + t.message(6) + r[JDate] + QStringLiteral(" / ")
                       + r[JTime]);
    if (prompts)
        for (const QString &line : promptProtocolLines(t, *prompts))
            ws.addProtocolLine(line);
    for (int k = 0; k < 5; ++k) {
        const QString &text = a.field(articles::FreieSpalte1 + k);
        if (options.freeColumnInProtocol[k] && !text.isEmpty())
            ws.addProtocolLine(text);
    }
}

// An issue of a batch while an older batch of the same article is still in
// stock: the row of that older batch, -1 when there is none.
int olderBatchInStock(const articles::ArticleList &list, const Article &a, int row,
                      const base::FormatSettings &format, const base::FormatSettings &dateFormat)
{
    // Ends the search at the first matching row, not the oldest one. Only rows with the same name
    // and a matching article number count, with stock above 0 and an earlier valid expiry date. A
    // row with a missing or unreadable expiry date never counts.
    const auto mine = dateFormat.parseDate(a.field(articles::Haltbarkeitsdatum));
    if (a.field(articles::Haltbarkeitsdatum).isEmpty() || !mine)
        return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Article &other = list[i];
        if (int(i) == row || other.name != a.name
            || !articles::checkartnr2(other.field(articles::ArtikelNr), a.field(articles::ArtikelNr)))
            continue;
        const auto stock = Decimal::parse(other.field(articles::Menge), format);
        const auto expiry = dateFormat.parseDate(other.field(articles::Haltbarkeitsdatum));
        if (!stock || *stock <= Decimal() || other.field(articles::Haltbarkeitsdatum).isEmpty() || !expiry
            || *expiry >= *mine)
            continue;
        return int(i);
    }
    return -1;
}

}  // namespace

// Example: 2.5 shows as "2,50" with a comma separator, or with no decimals in whole-piece mode.
QString quantityText(Decimal value, const BookingOptions &options, const base::FormatSettings &format)
{
    return value.toFixed(options.wholePieces ? 0 : 2, format.decimalSeparator);
}

namespace {

// Checks run in a fixed order, and only the first failure is shown: zero or negative (message
// 123), the maximum, whole pieces (message 86 with the typed text), then two decimals.
bool validQuantity(app::Workspace &ws, Decimal q, const BookingOptions &options, const QString &typed)
{
    if (q.isZero() || q.isNegative()) {
        ws.inform(123, base::Icon::Error);
        return false;
    }
    if (q > kMaxQuantity) {
        informOwn(ws, QStringLiteral("Die Menge darf höchstens 1000000000 betragen."));
        return false;
    }
    if (options.wholePieces && !q.isWhole()) {
        ws.inform(86, base::Icon::Error, {}, typed);
        return false;
    }
    // The quantity field has two decimals; more would be booked as something
    // the user never saw.
    if (q.truncated(2) != q) {
        informOwn(ws, QStringLiteral("Die Menge darf höchstens 2 Nachkommastellen haben."));
        return false;
    }
    return true;
}

}  // namespace

// Text that is not a number gets the same message 123 as a quantity of zero.
std::optional<Decimal> checkQuantity(app::Workspace &ws, const QString &text, const BookingOptions &options)
{
    const auto q = Decimal::parse(text, ws.format);
    if (!q) {
        ws.inform(123, base::Icon::Error);
        return std::nullopt;
    }
    if (!validQuantity(ws, *q, options, text))
        return std::nullopt;
    return q;
}

BookingOutcome buche(app::Workspace &ws, const settings::Session &session, const BookingOptions &options,
                     const BookingContext &context)
{
    // Starts as Invalid with the caller's quantity and direction, so each early return below
    // reports Invalid unless it sets another result.
    BookingOutcome out;
    out.direction = out.fieldDirection = context.direction;
    out.fieldQuantity = context.quantity;
    if (!context.article.valid)
        return out;  // Invalid: nothing selected
    // The text for message 86 is formatted with default options, not the caller's.
    if (!validQuantity(ws, context.quantity, options, quantityText(context.quantity, {}, ws.format)))
        return out;

    // No phase was opened here, so this refusal does not end one.
    if (!SharedAccess::canwritenow(ws)) {
        out.result = BookingResult::AccessRefused;
        return out;
    }
    // From here every refusal ends the phase before its message is shown,
    // so that no other workstation waits for somebody to read a message box.
    auto refuse = [&](BookingResult result, int message) {
        SharedAccess::EndWriteMow(ws);
        if (message)
            ws.inform(message, base::Icon::Error);
        out.result = result;
        return out;
    };

    // canwritenow may have re-read the list: only the identity still knows
    // which row the user chose.
    const int row = context.article.find(ws.articles);
    if (row < 0) {
        refuse(BookingResult::Invalid, 0);
        informArticleGone(ws, context.article);
        return out;
    }
    out.row = row;
    // A copy: the list row stays untouched until the journal has taken the record.
    Article a = ws.articles[std::size_t(row)];
    const base::FormatSettings &format = ws.format;
    const QDateTime now = ws.clock.now();
    // Dates written by a booking have one form on every workstation.
    base::FormatSettings dateFormat = format;
    dateFormat.shortDateFormat = QStringLiteral("dd.MM.yyyy");

    const Decimal minimum = numberOr0(a.field(articles::Mindestbestand), format);
    const Decimal stock = numberOr0(a.field(articles::Menge), format);
    Decimal ordered = numberOr0(a.field(articles::BestellteMenge), format);
    const auto orderQuantity = Decimal::parse(a.field(articles::Bestellmenge), format);

    Direction direction = context.direction;
    // Example: with stock 0 a chosen issue becomes a receipt; any other stock, negative included,
    // books an issue.
    if (options.autoDirectionByStock)
        direction = stock.isZero() ? Direction::Receipt : Direction::Issue;
    out.direction = direction;
    const bool issue = direction == Direction::Issue;

    // The rights are checked for the direction actually booked, which the
    // stock may have decided.
    const int right = issue ? settings::RightMengeVerringern : settings::RightMengeErhoehen;
    if (!settings::Rights(ws.options, session).mayChange(right))
        return refuse(BookingResult::Refused, 50);
    // Only unconfirmed issues are stopped; the result is Cancelled, no message is shown, and
    // bookAskingFirst asks the question.
    if (issue && !context.olderBatchConfirmed && olderBatchInStock(ws.articles, a, row, format, dateFormat) >= 0) {
        out.olderBatchQuestion = true;
        return refuse(BookingResult::Cancelled, 0);
    }

    const Decimal q = context.quantity;
    Decimal newStock;
    if (issue) {
        newStock = stock - q;
        if (newStock.isNegative() && options.notBelowZero)
            return refuse(BookingResult::Refused, 85);
    } else {
        newStock = stock + q;
        // With notAboveOne, a receipt that would raise the stock above 1 is refused with message
        // 176.
        if (newStock > Decimal::fromInt(1) && options.notAboveOne)
            return refuse(BookingResult::Refused, 176);
        // Example: 5 on order and a receipt of 8 leave 0 on order, not −3.
        ordered = ordered - q;
        if (ordered.isNegative())
            ordered = Decimal();
    }

    const QDate today = now.date();
    QString stamp = dateFormat.formatDate(today);
    if (options.lastBookingWithTime)
        stamp += u' ' + now.time().toString(QStringLiteral("HH:mm:ss"));
    // Every booking writes this field, so in the one-direction modes a booking of the other
    // direction empties it.
    switch (options.lastBookingDate) {
    case LastBookingDate::OnIssueOnly:
        a.setField(articles::DatumLetzteBuchung, issue ? stamp : QString());
        break;
    case LastBookingDate::OnReceiptOnly:
        a.setField(articles::DatumLetzteBuchung, issue ? QString() : stamp);
        break;
    case LastBookingDate::OnBoth:
        a.setField(articles::DatumLetzteBuchung, stamp);
        break;
    }

    if (issue ? options.batchOnIssue : options.batchOnReceipt)
        a.setField(articles::Chargennr, today.toString(QStringLiteral("yyMMdd")) + articles::GetFirstartnr(a.field(articles::ArtikelNr)));
    if (issue ? options.expiryOnIssue : options.expiryOnReceipt)
        a.setField(articles::Haltbarkeitsdatum, articles::expiryFromShelfLife(a.field(articles::Haltbarkeit), today, dateFormat));

    // Set after the generated batch number, so the delivery-note window's batch wins.
    if (context.lieferscheineerfassen)
        a.setField(articles::Chargennr, context.batch);
    a.setField(articles::LetzterBenutzer, context.userName);
    a.setField(articles::Menge, quantityText(newStock, options, format));
    if (!issue)
        a.setField(articles::BestellteMenge, quantityText(ordered, options, format));
    // The derived fields and products are computed before the record is built, so the record shows
    // their results.
    articles::computeDerivedFields(a, format);
    articles::applyProducts(ws.options, a, format);

    out.record = buildRecord(ws, options, context, a, direction, now);
    // The prompt answers may change both the record and the row after they were built.
    if (context.prompts)
        applyPromptAnswers(*context.prompts, direction, options, format, out.record, a);
    out.newStock = a.field(articles::Menge);

    // The journal first: if it cannot take the record, the row stays as it was.
    const JournalAppend appended = appendJournalRecord(ws, out.record);
    // The phase ends before message 12 is shown with the journal file name and the system's error.
    if (!appended.ok) {
        SharedAccess::EndWriteMow(ws);
        informOwn(ws, ws.translator.message(12) + QStringLiteral(" (") + ws.files.buchungendbf
                          + QStringLiteral("): ") + appended.error);
        out.result = BookingResult::IoError;
        return out;
    }
    // Anyone who reads the journal (the external program too) sees the
    // values as it holds them.
    out.record = asPosted(out.record);
    // Kept with the group-sum changes so a failed save can put the list back exactly.
    const Article before = ws.articles[std::size_t(row)];
    ws.articles[std::size_t(row)] = a;
    const std::vector<articles::FieldChange> groupChanges =
        articles::applyGroupSum(ws.articles, options.groupSum, std::size_t(row), format);
    // Rollback order: group sums, then the row, then the journal record, and only then the phase
    // ends.
    if (articles::SaveFile(ws) != articles::SaveResult::Saved) {
        // The stock was not written, so the journal must not claim it.
        articles::undoChanges(ws.articles, groupChanges);
        ws.articles[std::size_t(row)] = before;
        withdrawJournalRecord(ws, appended.recordNumber);
        SharedAccess::EndWriteMow(ws);
        out.result = BookingResult::IoError;
        return out;
    }
    SharedAccess::EndWriteMow(ws);
    out.result = BookingResult::Booked;

    // Only a booking that stands is handed on; the program runs by itself
    // and a failure to start it changes nothing here.
    if (options.command.enabled()) {
        app::ProcessLauncher system;
        options.command.start(context.launcher ? *context.launcher : system, out.record);
    }

    writeProtocol(ws, options, a, direction, out.record, context.prompts);
    // Compares the numeric new stock with the parsed minimum, not the formatted text.
    if (newStock < minimum) {
        out.minimumUndercut = true;
        const QString line = ws.translator.message(9) + minimum.toString(format.decimalSeparator)
                           + ws.translator.message(10) + out.newStock;
        ws.addProtocolLine(line);
        if (!options.noMinimumWarning)
            ws.prompter->inform({9, line, ws.translator.message(11), base::Icon::Information});
        // Nothing to order when enough is on order already.
        if (options.orderMailOnMinimum && !(orderQuantity && *orderQuantity <= ordered))
            out.orderMailWanted = true;
    }
    out.labelWanted = issue && options.labelOnIssue;
    return out;
}

BookingOutcome bookAskingFirst(app::Workspace &ws, const settings::Session &session, const BookingOptions &options,
                               BookingContext context)
{
    // After one confirmation olderBatchConfirmed is set, so buche skips the check and the loop
    // ends on the next pass.
    for (;;) {
        BookingOutcome out = buche(ws, session, options, context);
        if (!out.olderBatchQuestion)
            return out;
        // The phase is closed again: the question keeps nobody waiting.
        if (ws.ask(39, base::Buttons::OkCancel, base::Icon::Information, ws.translator.message(40))
            == base::Answer::Ok)
            return out;
        out.olderBatchQuestion = false;
        context.olderBatchConfirmed = true;
    }
}

QString asPosted(int field, const QString &value)
{
    // The field list is built once; the CP1252 round trip makes the text equal to what the journal
    // file can hold.
    static const dbase::FieldList fields = journalFields();
    const QString text = base::Cp1252::decode(base::Cp1252::encode(value));
    // An index outside the field list is not cut to a width but is still converted and
    // right-trimmed.
    return rightTrimmed(field >= 0 && field < fields.size() ? text.left(fields[field].length) : text);
}

JournalRecord asPosted(const JournalRecord &record)
{
    JournalRecord out;
    for (int i = 0; i < kJournalFieldCount; ++i)
        out[std::size_t(i)] = asPosted(i, record[std::size_t(i)]);
    return out;
}

void informArticleGone(app::Workspace &ws, const articles::ArticleIdentity &article)
{
    ws.prompter->inform({0,
                         ws.translator.translate(QStringLiteral("Der gewählte Artikel ist nicht mehr vorhanden:"))
                             + u' ' + article.name,
                         {}, base::Icon::Error});
}

int findJournalArticle(const articles::ArticleList &list, const JournalRecord &record)
{
    // Batch rows of one article all match by name and numbers; the batch
    // number and expiry date the record carries tell which one was booked.
    const QString batch = rightTrimmed(record[JBatchNo]);
    const QString expiry = rightTrimmed(record[JGooduntil]);
    int first = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!recordBelongsTo(record, list[i]))
            continue;
        // The row's values are passed through asPosted so that they compare equal to the record's
        // cut, converted values.
        if (asPosted(JBatchNo, list[i].field(articles::Chargennr)) == batch
            && asPosted(JGooduntil, list[i].field(articles::Haltbarkeitsdatum)) == expiry)
            return int(i);
        if (first < 0)
            first = int(i);
    }
    return first;
}

BookingOutcome UndoBooking(app::Workspace &ws, const settings::Session &session, const BookingOptions &options,
                           const JournalRecord &record, const QString &userName, app::ProcessLauncher *launcher)
{
    BookingOutcome out;
    // The list is re-read first when another workstation changed the file, so the row search sees
    // current rows.
    if (SharedAccess::changedOnDisk(ws))
        articles::OpenFile(ws);
    const int row = findJournalArticle(ws.articles, record);
    if (row < 0)
        return out;  // the article is gone: nothing to undo, as before
    BookingContext context;
    context.article = articles::ArticleIdentity::of(ws.articles, row);
    // An unparsable amount gives 0, which buche refuses with message 123.
    context.quantity = numberOr0(record[JAmount], ws.format);
    // Receipt kinds are undone by an issue and every other kind by a receipt.
    context.direction = isReceiptKind(record[JKind]) ? Direction::Issue : Direction::Receipt;
    context.userName = userName;
    // Replayed, so the record's customer, delivery and place values go into the new journal record
    // as given.
    context.autobooking = true;
    context.customer = record[JCustomer];
    context.costCentre = record[JCostcenter];
    context.serialNo = record[JSerialNo];
    context.lieferdate = record[JDelivDate];
    context.supplier = record[JSupplier];
    context.pallet = record[JPallet];
    context.storagePlace = record[JArea];
    context.launcher = launcher;
    // The undo books the opposite of the record, whatever direction the
    // stock would choose now.
    BookingOptions undoOptions = options;
    undoOptions.autoDirectionByStock = false;
    return bookAskingFirst(ws, session, undoOptions, context);
}

BookingOutcome UndoLastBooking(app::Workspace &ws, const settings::Session &session, const BookingOptions &options,
                               const QString &userName, app::ProcessLauncher *launcher)
{
    BookingOutcome out;
    // Only Yes goes on; No and Cancel both answer Cancelled.
    if (ws.ask(161, base::Buttons::YesNoCancel, base::Icon::Question, ws.translator.message(162)) != base::Answer::Yes) {
        out.result = BookingResult::Cancelled;
        return out;
    }
    const auto last = lastJournalRecord(ws);
    if (!last.ok()) {
        informUnreadable(ws, last.read);
        out.result = BookingResult::IoError;
        return out;
    }
    // An empty journal answers Invalid without a message.
    if (!last.value)
        return out;
    return UndoBooking(ws, session, options, *last.value, userName, launcher);
}

}  // namespace morvane::booking
