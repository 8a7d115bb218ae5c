/*
 * Decides which booking prompts apply, asks them in the article settings' order, and carries the
 * answers into the journal record and the article. run walks that order, skips codes that
 * applies() rules out or that were already asked, and calls ask() for each remaining code. ask()
 * builds a ValuePrompt through prompt() and loops through the workspace prompter until the input
 * is valid or the user cancels. Answers go into a copy of PromptMemory, which replaces the memory
 * only when the whole run completes. Journal scans supply the customer and storage place choices
 * and a place's balance; applyPromptAnswers and promptProtocolLines turn the answers into record
 * fields and protocol lines.
 */
#include "core/booking/booking_prompts.h"

#include "core/articles/article_numbers.h"

#include <QSet>

namespace morvane::booking {

namespace {

using base::Decimal;

// How many journal fields a prompt needs before it can be stored; a journal
// that could not be upgraded has no room for it, so the prompt is skipped.
int neededJournalFields(int code)
{
    // A prompt needs the index of the journal field it writes plus one. The quantity prompt and
    // unknown codes need none.
    switch (code) {
    case PromptBatch: return JBatchNo + 1;
    case PromptCustomer: return JCustomer + 1;
    case PromptPrice: return JPrice + 1;
    case PromptCostCentre: return JCostcenter + 1;
    case PromptSerialNo: return JSerialNo + 1;
    case PromptDelivDate: return JDelivDate + 1;
    case PromptDelNoteNo: return JDelNoteNo + 1;
    case PromptFreeText: return JFreetext + 1;
    case PromptPallet: return JPallet + 1;
    case PromptStoragePlace: return JArea + 1;
    default: return 0;
    }
}

QString money(Decimal value, int places, const base::FormatSettings &format)
{
    // Rounds half to even before formatting: at 2 places, 2.345 gives "2.34" and 2.355 gives
    // "2.36".
    return value.roundedHalfEven(places).toFixed(places, format.decimalSeparator);
}

}  // namespace

int promptNameMessage(int code)
{
    // Indexed directly by code, with slot 0 unused; a code outside 1..kPromptCount gives 0.
    static constexpr int numbers[] = {0, 82, 180, 51, 90, 167, 168, 98, 184, 185, 237, 228};
    return code >= 1 && code <= kPromptCount ? numbers[code] : 0;
}

QString BookingPrompts::caption(int code)
{
    switch (code) {
    case PromptQuantity: return QStringLiteral("Menge eingeben");
    case PromptBatch: return QStringLiteral("Chargennummer eingeben");
    case PromptCustomer: return QStringLiteral("Kunde eingeben");
    case PromptCostCentre: return QStringLiteral("Kostenstelle eingeben");
    case PromptDelNoteNo: return QStringLiteral("Lieferscheinnummer eingeben");
    case PromptFreeText: return QStringLiteral("Freien Text eingeben");
    case PromptSerialNo: return QStringLiteral("Seriennummer eingeben");
    case PromptPallet: return QStringLiteral("Palettennummer");
    case PromptStoragePlace: return QStringLiteral("Stellplatz");
    case PromptDelivDate: return QStringLiteral("Lieferdatum eingeben");
    case PromptPrice: return QStringLiteral("Preis eingeben");
    default: return {};
    }
}

QString BookingPrompts::label(int code)
{
    switch (code) {
    case PromptQuantity: return QStringLiteral("Menge:");
    case PromptBatch: return QStringLiteral("Chargennummer:");
    case PromptCustomer: return QStringLiteral("Kunde:");
    case PromptCostCentre: return QStringLiteral("Kostenstelle:");
    case PromptDelNoteNo: return QStringLiteral("Lieferscheinnummer:");
    case PromptFreeText: return QStringLiteral("Freier Text:");
    case PromptSerialNo: return QStringLiteral("Seriennummer:");
    case PromptPallet: return QStringLiteral("Palettennummer:");
    case PromptStoragePlace: return QStringLiteral("Stellplatz:");
    case PromptDelivDate: return QStringLiteral("Lieferdatum:");
    case PromptPrice: return QStringLiteral("Preis:");
    default: return {};
    }
}

bool BookingPrompts::applies(int code, const PromptRequest &request) const
{
    // The checks run in order: a valid code, enough journal fields, then the rule for that prompt.
    // Autobooking switches off every prompt except the storage place, which then depends only on
    // autobookingneedstellplatz.
    if (code < 1 || code > kPromptCount)
        return false;
    if (request.journalFieldCount < neededJournalFields(code))
        return false;
    const Direction d = request.direction;
    const bool issue = d == Direction::Issue;
    switch (code) {
    case PromptQuantity:
        return !request.autobooking && switches_.on(code, d);
    case PromptBatch:
        return !request.autobooking && !request.lieferscheineerfassen && switches_.on(code, d);
    case PromptCustomer: {
        if (request.autobooking || (request.cashRegisterVisible && request.cashRegisterAsksCustomer))
            return false;
        // On issue, the customer prompt also applies when the article's KundeEintragen field holds
        // anything, even with the switch off.
        const bool marked = issue && request.article && !request.article->field(articles::KundeEintragen).isEmpty();
        return switches_.on(code, d) || marked;
    }
    case PromptCostCentre:
        return !request.autobooking && !(request.cashRegisterVisible && request.cashRegisterAsksCostCentre)
            && switches_.on(code, d);
    case PromptStoragePlace:
        if (request.autobooking)
            return request.autobookingneedstellplatz;
        // A scanned place makes this prompt apply even when it is switched off; ask() then uses
        // memory's place without a dialog.
        return switches_.on(code, d) || request.autostellplatz;
    case PromptDelivDate:
        return !request.autobooking && !request.lieferscheineerfassen && switches_.on(code, d);
    case PromptPrice:
        return !request.autobooking && !request.cashRegisterVisible && switches_.on(code, d);
    default:  // delivery-note number, free text, serial number, pallet
        return !request.autobooking && switches_.on(code, d);
    }
}

base::ValuePrompt BookingPrompts::prompt(int code, const PromptRequest &request, const QString &preset) const
{
    i18n::Translator &t = ws_.translator;
    base::ValuePrompt p;
    p.code = code;
    // The message carries the translated label and caption; the preset is the remembered or
    // proposed text.
    p.message = {0, t.translate(label(code)), t.translate(caption(code)), base::Icon::Question};
    p.preset = preset;
    p.issue = request.direction == Direction::Issue;
    p.wholeNumbers = options_.wholePieces;
    p.decimalSeparator = ws_.format.decimalSeparator;
    // Only the quantity and storage place prompts show the article's name as their heading.
    if ((code == PromptQuantity || code == PromptStoragePlace) && request.article)
        p.heading = request.article->name;
    return p;
}

std::optional<base::ValueAnswer> BookingPrompts::askValue(const base::ValuePrompt &prompt)
{
    return ws_.prompter->askValue(prompt);
}

void BookingPrompts::informInvalid(const QString &text)
{
    ws_.prompter->inform({0, ws_.translator.translate(text), {}, base::Icon::Error});
}

bool BookingPrompts::journalUnreadable(const JournalRead &read, PromptAnswers &answers)
{
    informUnreadable(ws_, read);
    answers.status = PromptStatus::JournalUnreadable;
    return false;
}

// One prompt; false when the user cancelled it or it could not be asked.
bool BookingPrompts::ask(int code, const PromptRequest &request, PromptAnswers &answers, PromptMemory &next)
{
    using Kind = base::ValuePrompt::Kind;
    // plain shows the remembered text as the preset. On confirm it stores the answer in both the
    // answers and the memory copy; on cancel it returns false and changes neither.
    auto plain = [&](QString &remembered, QString &answer, const QStringList &choices = {}) {
        base::ValuePrompt p = prompt(code, request, remembered);
        p.choices = choices;
        const auto value = askValue(p);
        if (!value)
            return false;
        remembered = value->text;
        answer = value->text;
        return true;
    };
    const bool issue = request.direction == Direction::Issue;
    switch (code) {
    case PromptQuantity: {
        base::ValuePrompt p = prompt(code, request, quantityText(answers.quantity, options_, ws_.format));
        p.kind = Kind::Quantity;
        // Repeats until checkQuantity accepts the text or the user cancels, using the typed text
        // and the chosen direction as the next preset. The dialog's issue flag decides the
        // direction that is booked.
        for (;;) {
            const auto value = askValue(p);
            if (!value)
                return false;
            // checkQuantity tells the user why a quantity cannot be booked.
            if (const auto q = checkQuantity(ws_, value->text, options_)) {
                answers.quantity = *q;
                answers.direction = value->issue ? Direction::Issue : Direction::Receipt;
                next.quantity = value->text;
                return true;
            }
            p.preset = value->text;
            p.issue = value->issue;
        }
    }
    case PromptBatch:
        return plain(next.batch, answers.batch);
    case PromptCustomer: {
        // In an ask-only-once series the first answer serves every booking.
        if (next.showkundeonlyonce && !next.isthefirstkunde) {
            // isthefirstkunde is cleared after the first confirmed answer, so later bookings in
            // the series come here and skip the dialog.
            answers.customer = next.customer;
            return true;
        }
        base::ValuePrompt p = prompt(code, request, next.customer);
        p.kind = Kind::Customer;
        const auto customers = journalCustomers(ws_);
        // An unreadable journal ends the prompt with status JournalUnreadable, which run() keeps
        // instead of Cancelled.
        if (!customers.ok())
            return journalUnreadable(customers.read, answers);
        p.choices = customers.value;
        for (;;) {
            const auto value = askValue(p);
            if (!value)
                return false;
            if (value->costCentre) {
                // Taken over with the customer: the cost centre prompt shows
                // it, and a cost centre asked before gives way to it.
                next.costCentre = *value->costCentre;
                if (answers.applies(PromptCostCentre))
                    answers.costCentre = *value->costCentre;
            }
            // With customerRequired set, a blank or whitespace-only answer shows message 249 and
            // asks again with the text as typed.
            if (switches_.customerRequired && value->text.trimmed().isEmpty()) {
                ws_.inform(249, base::Icon::Error);
                p.preset = value->text;
                continue;
            }
            next.customer = answers.customer = value->text;
            if (next.showkundeonlyonce)
                next.isthefirstkunde = false;
            return true;
        }
    }
    case PromptCostCentre:
        // The same ask-once series as the customer, with its own pair of flags.
        if (next.showkostenonlyonce && !next.isthefirstkosten) {
            answers.costCentre = next.costCentre;
            return true;
        }
        if (!plain(next.costCentre, answers.costCentre))
            return false;
        if (next.showkostenonlyonce)
            next.isthefirstkosten = false;
        return true;
    case PromptDelNoteNo:
        return plain(next.delNoteNo, answers.delNoteNo);
    case PromptFreeText:
        return plain(next.freeText, answers.freeText);
    case PromptSerialNo: {
        QStringList serials;
        // On issue, the article's stored serial numbers are offered as choices.
        if (issue && request.article)
            serials = articles::numberLines(request.article->field(articles::Seriennummern));
        return plain(next.serialNo, answers.serialNo, serials);
    }
    case PromptPallet:
        return plain(next.pallet, answers.pallet);
    case PromptStoragePlace: {
        // With autostellplatz set, no dialog opens and memory's place is used as it stands.
        QString place = next.storagePlace;
        if (!request.autostellplatz) {
            FromJournal<QStringList> places;
            if (request.article)
                places = storagePlacesInJournal(ws_, *request.article);
            if (!places.ok())
                return journalUnreadable(places.read, answers);
            const QStringList &choices = places.value;
            // The preset is the first place the journal holds for this article, or the remembered
            // place when there is none.
            base::ValuePrompt p = prompt(code, request, choices.isEmpty() ? next.storagePlace : choices.front());
            p.choices = choices;
            const auto value = askValue(p);
            if (!value)
                return false;
            place = value->text;
        }
        // On issue, the place is checked against the article's balance there; a refusal or an
        // unreadable journal ends the prompt.
        if (issue && request.article) {
            const PlaceCheck check = checkstellplatz(ws_, place, *request.article, answers.quantity);
            if (check == PlaceCheck::JournalUnreadable)
                answers.status = PromptStatus::JournalUnreadable;
            if (check != PlaceCheck::GoOn)
                return false;
        }
        next.storagePlace = answers.storagePlace = place;
        return true;
    }
    case PromptDelivDate: {
        // An empty memory proposes today's date.
        base::ValuePrompt p =
            prompt(code, request, next.delivDate.isEmpty() ? ws_.format.formatDate(ws_.clock.today()) : next.delivDate);
        p.kind = Kind::Date;
        p.date = ws_.format.parseDate(p.preset.trimmed()).value_or(ws_.clock.today());
        for (;;) {
            const auto value = askValue(p);
            if (!value)
                return false;
            // A date from the picker wins; otherwise the typed text must parse. Memory keeps
            // either the formatted picker date or the raw typed text.
            const auto date = value->date.isValid() ? std::optional<QDate>(value->date)
                                                    : ws_.format.parseDate(value->text.trimmed());
            if (date) {
                answers.delivDate = *date;
                next.delivDate = value->date.isValid() ? ws_.format.formatDate(*date) : value->text;
                return true;
            }
            informInvalid(QStringLiteral("Bitte geben Sie ein gültiges Datum ein."));
            p.preset = value->text;
        }
    }
    case PromptPrice: {
        base::ValuePrompt p = prompt(code, request, next.price);
        p.kind = Kind::Price;
        for (;;) {
            const auto value = askValue(p);
            if (!value)
                return false;
            // Any text that Decimal::parse accepts is taken; rounding happens later, in
            // applyPromptAnswers.
            if (const auto price = Decimal::parse(value->text, ws_.format)) {
                answers.price = *price;
                next.price = value->text;
                return true;
            }
            informInvalid(QStringLiteral("Bitte geben Sie einen gültigen Preis ein."));
            p.preset = value->text;
        }
    }
    default:
        // Codes without a dialog count as answered.
        return true;
    }
}

PromptAnswers BookingPrompts::run(const PromptRequest &request)
{
    PromptAnswers answers;
    answers.quantity = request.quantity;
    answers.direction = request.direction;
    // The dialogs keep what was typed only when the whole phase went through.
    PromptMemory next = memory_;
    // Positions beyond kPromptPositions, or beyond the length of the order, are never asked.
    const auto &order = ws_.articleSettings.abfragen;
    int ran = 0;
    for (int position = 0; position < kPromptPositions && position < int(order.size()); ++position) {
        const int code = order[std::size_t(position)];
        // A code twice in the order asks once: the second place has nothing left to ask.
        if (!applies(code, request) || answers.asked[std::size_t(code)])
            continue;
        answers.asked[std::size_t(code)] = true;
        answers.order[std::size_t(ran++)] = code;
        if (!ask(code, request, answers, next)) {
            // A status that ask() set, such as JournalUnreadable, is kept; otherwise the stop
            // counts as a cancel. In both cases the memory stays as it was.
            if (answers.status == PromptStatus::Answered)
                answers.status = PromptStatus::Cancelled;
            return answers;
        }
    }
    memory_ = next;
    return answers;
}

FromJournal<QStringList> journalCustomers(app::Workspace &ws)
{
    FromJournal<QStringList> customers;
    QSet<QString> seen;
    // Customers are right-trimmed, empty ones are skipped and duplicates dropped, in the order the
    // journal first names them.
    customers.read = scanJournal(ws, {JCustomer}, [&](const JournalRecord &r) {
        const QString customer = rightTrimmed(r[JCustomer]);
        if (!customer.isEmpty() && !seen.contains(customer)) {
            seen.insert(customer);
            customers.value << customer;
        }
    });
    return customers;
}

FromJournal<QStringList> storagePlacesInJournal(app::Workspace &ws, const articles::Article &article)
{
    FromJournal<QStringList> places;
    const JournalArticleKey key(article);
    // Only records matching the article's key count. Places keep journal order, without
    // duplicates.
    places.read = scanJournal(ws, {JArticle, JBarcode, JArtNo, JArea}, [&](const JournalRecord &r) {
        const QString place = rightTrimmed(r[JArea]);
        if (!place.isEmpty() && key.matches(r) && !places.value.contains(place))
            places.value << place;
    });
    return places;
}

QStringList storagePlaceChoices(app::Workspace &ws, const articles::Article &article)
{
    // The read status is dropped, so callers see only the list.
    return storagePlacesInJournal(ws, article).value;
}

FromJournal<Decimal> storagePlaceBalance(app::Workspace &ws, const QString &place, const articles::Article &article)
{
    const JournalArticleKey key(article);
    // The wanted place is brought into the form the journal stores it in, then compared with each
    // record's right-trimmed field.
    const QString stored = asPosted(JArea, place);
    FromJournal<Decimal> balance;
    Decimal &sum = balance.value;
    // Receipt kinds add their amount, every other kind subtracts, and amounts that don't parse are
    // skipped. Example: a receipt of 10 and an issue of 4 at the place leave 6.
    balance.read = scanJournal(ws, {JKind, JArticle, JBarcode, JArtNo, JAmount, JArea}, [&](const JournalRecord &r) {
        if (rightTrimmed(r[JArea]) != stored || !key.matches(r))
            return;
        const auto amount = Decimal::parse(r[JAmount].trimmed(), ws.format);
        if (!amount)
            return;
        if (isReceiptKind(rightTrimmed(r[JKind])))
            sum += *amount;
        else
            sum -= *amount;
    });
    return balance;
}

PlaceCheck checkstellplatz(app::Workspace &ws, const QString &place, const articles::Article &article,
                           Decimal quantity)
{
    const auto held = storagePlaceBalance(ws, place, article);
    if (!held.ok()) {
        informUnreadable(ws, held.read);
        return PlaceCheck::JournalUnreadable;
    }
    // Example: with 6 held, issuing 6 goes on without asking, while issuing 8 asks.
    if (quantity <= held.value)
        return PlaceCheck::GoOn;
    i18n::Translator &t = ws.translator;
    const base::Message m{235, t.message(235) + u' ' + held.value.toString(ws.format.decimalSeparator),
                          t.message(236), base::Icon::Error};
    // Only Yes goes on; No and Cancel stop the booking's prompts.
    return ws.prompter->ask(m, base::Buttons::YesNoCancel) == base::Answer::Yes ? PlaceCheck::GoOn
                                                                                 : PlaceCheck::Stopped;
}

void applyPromptAnswers(const PromptAnswers &answers, Direction booked, const BookingOptions &options,
                        const base::FormatSettings &format, JournalRecord &record, articles::Article &article)
{
    const bool issue = booked == Direction::Issue;
    // Each applied prompt writes its own journal field; batch and serial number answers also
    // change the article.
    if (answers.applies(PromptBatch)) {
        article.setField(articles::Chargennr, answers.batch);
        record[JBatchNo] = answers.batch;
    }
    if (answers.applies(PromptCustomer)) {
        record[JCustomer] = answers.customer;
        if (options.lastCustomerToFreeColumn)
            article.setField(articles::FreieSpalte1, answers.customer);
    }
    if (answers.applies(PromptCostCentre))
        record[JCostcenter] = answers.costCentre;
    if (answers.applies(PromptDelNoteNo))
        record[JDelNoteNo] = answers.delNoteNo;
    if (answers.applies(PromptFreeText))
        record[JFreetext] = answers.freeText;
    if (answers.applies(PromptPallet))
        record[JPallet] = answers.pallet;
    if (answers.applies(PromptStoragePlace))
        record[JArea] = answers.storagePlace;
    // The delivery date is always stored as dd.MM.yyyy, whatever the format settings say.
    if (answers.applies(PromptDelivDate) && answers.delivDate.isValid())
        record[JDelivDate] = answers.delivDate.toString(QStringLiteral("dd.MM.yyyy"));
    if (answers.applies(PromptSerialNo)) {
        record[JSerialNo] = answers.serialNo;
        QString serials = article.field(articles::Seriennummern);
        // On issue, every line equal to the serial is removed. On receipt the serial is appended
        // after CRLF: "A1" plus "B2" gives "A1\r\nB2".
        if (issue) {
            QStringList lines = articles::numberLines(serials);
            lines.removeAll(answers.serialNo);
            serials = lines.join(QStringLiteral("\r\n"));
        } else {
            serials = serials.isEmpty() ? answers.serialNo : serials + QStringLiteral("\r\n") + answers.serialNo;
        }
        article.setField(articles::Seriennummern, serials);
    }
    if (answers.applies(PromptPrice) && answers.price) {
        // The entered price is the value of the whole booking, as typed: it
        // is not multiplied by the quantity.
        const int places = options.threePriceDecimals ? 3 : 2;
        const Decimal price = answers.price->roundedHalfEven(places);
        // VAT is taken out of the gross price as price*rate/(rate+100), and a rate that doesn't
        // parse counts as 0. Example: 119.00 at rate 19 gives 19.00 VAT. When dividedBy gives no
        // value, the VAT field is left empty.
        const Decimal rate = Decimal::parse(record[JVatRate], format).value_or(Decimal());
        const auto vat = (price * rate).dividedBy(rate + Decimal::fromInt(100));
        // An issue records a selling price and VAT in JVat2, plus the profit against the record's
        // buying price when that parses. A receipt records the buying price and VAT in JVat.
        if (issue) {
            record[JPrice] = money(price, places, format);
            record[JVat2] = vat ? money(*vat, 2, format) : QString();
            if (const auto buying = Decimal::parse(record[JBuyingPrice], format))
                record[JProfit] = money(price - *buying, places, format);
        } else {
            record[JBuyingPrice] = money(price, places, format);
            record[JVat] = vat ? money(*vat, 2, format) : QString();
        }
    }
}

QStringList promptProtocolLines(i18n::Translator &translator, const PromptAnswers &answers)
{
    // Price, delivery date and quantity get no protocol line; the rest follow this fixed order,
    // not the order they were asked in.
    const std::pair<int, const QString *> lines[] = {
        {PromptCustomer, &answers.customer},     {PromptCostCentre, &answers.costCentre},
        {PromptSerialNo, &answers.serialNo},     {PromptPallet, &answers.pallet},
        {PromptStoragePlace, &answers.storagePlace}, {PromptBatch, &answers.batch},
        {PromptDelNoteNo, &answers.delNoteNo},   {PromptFreeText, &answers.freeText},
    };
    QStringList out;
    for (const auto &[code, value] : lines)
        if (answers.applies(code))
            out << translator.message(promptNameMessage(code)) + QStringLiteral(": ") + *value;
    return out;
}

}  // namespace morvane::booking
