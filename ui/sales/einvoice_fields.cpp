/*
 * A group box with three line edits that mirror a document's electronic invoice fields. Each user
 * keystroke becomes a Change passed to apply_. show() refills the edits while filling_ is set, so
 * any signal raised then is not handed on. The due date is read and shown in the workspace's short
 * date format and stored as a day number, with 0 for no date.
 */
#include "ui/sales/einvoice_fields.h"

#include "core/app/workspace.h"

#include <QFormLayout>
#include <QLineEdit>

namespace morvane::ui {

TEInvoiceDocumentFields::TEInvoiceDocumentFields(app::Workspace &ws, std::function<void(const Change &)> apply,
                                                 QWidget *parent)
    : QGroupBox(ws.translator.translate(QStringLiteral("E-Rechnung")), parent), ws_(ws), apply_(std::move(apply))
{
    setObjectName(QStringLiteral("ERechnungGroup"));
    auto *form = new QFormLayout(this);
    // The object name is the untranslated name and the row caption is translated.
    auto edit = [&](const char *name, const char *label) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(ws_.translator.translate(QString::fromUtf8(label)), e);
        return e;
    };
    LeitwegIdEd = edit("LeitwegIdEd", "Leitweg-ID / Käuferreferenz:");
    KaeuferEmailEd = edit("KaeuferEmailEd", "E-Mail für E-Rechnungen:");
    FaelligEd = edit("FaelligEd", "Fällig am:");
    FaelligEd->setPlaceholderText(ws_.format.shortDateFormat);

    // textEdited fires only for user typing, not for setText. Values are stored trimmed.
    connect(LeitwegIdEd, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!filling_)
            apply_([&](sales::DocumentEInvoice &f) { f.buyerReference = text.trimmed(); });
    });
    connect(KaeuferEmailEd, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!filling_)
            apply_([&](sales::DocumentEInvoice &f) { f.buyerEmail = text.trimmed(); });
    });
    connect(FaelligEd, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A date that does not yet parse, such as a half-typed one, changes nothing. An empty box
        // stores 0.
        const QDate day = QDate::fromString(text.trimmed(), ws_.format.shortDateFormat);
        if (filling_ || (!text.trimmed().isEmpty() && !day.isValid()))
            return;  // still being typed
        apply_([&](sales::DocumentEInvoice &f) {
            f.dueDate = day.isValid() ? sales::toDayNumber(QDateTime(day, QTime(0, 0))) : 0.0;
        });
    });
}

void TEInvoiceDocumentFields::show(const sales::DocumentEInvoice &fields)
{
    filling_ = true;
    auto set = [](QLineEdit *edit, const QString &text) {
        if (!edit->hasFocus() && edit->text() != text)
            edit->setText(text);
    };
    set(LeitwegIdEd, fields.buyerReference);
    set(KaeuferEmailEd, fields.buyerEmail);
    set(FaelligEd, fields.dueDate > 0 ? sales::fromDayNumber(fields.dueDate).date().toString(ws_.format.shortDateFormat)
                                      : QString());
    filling_ = false;
}

}  // namespace morvane::ui
