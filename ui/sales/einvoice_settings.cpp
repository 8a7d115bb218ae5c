/*
 * Builds the seller's e-invoice settings page with one line edit per text member of
 * SellerEInvoice. Each edit is bound through a pointer-to-member, so one lambda serves every box.
 * A finished edit is trimmed, compared with shown_ (the copy the page last took in or passed on)
 * and handed to apply_ only when it differs. An IBAN that fails the check is reported and not
 * applied. show() replaces shown_ and refreshes the boxes.
 */
#include "ui/sales/einvoice_settings.h"

#include "core/app/workspace.h"
#include "core/sales/einvoice_cii.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace morvane::ui {

TEInvoiceSettingsPage::TEInvoiceSettingsPage(app::Workspace &ws, std::function<void(const Change &)> apply,
                                             QWidget *parent)
    : QWidget(parent), ws_(ws), apply_(std::move(apply))
{
    setObjectName(QStringLiteral("ERechnungSheet"));
    auto *form = new QFormLayout(this);
    // Each box is recorded in edits_ with its member, so show() can fill every box in one loop.
    auto edit = [&](const char *name, const char *label, QString sales::SellerEInvoice::*member) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(ws_.translator.translate(QString::fromUtf8(label)), e);
        edits_.emplace_back(e, member);
        connect(e, &QLineEdit::editingFinished, this, [this, e, member] {
            const QString text = e->text().trimmed();
            // Comparing with shown_ rather than the stored file means that leaving a box unchanged
            // writes nothing. It also means that a second editingFinished for the same text, after
            // both Return and focus loss, is ignored.
            if (shown_.*member == text)
                return;
            // An empty IBAN is let through and clears the stored one; only a non-empty IBAN is
            // checked.
            if (member == &sales::SellerEInvoice::iban && !text.isEmpty() && !sales::isValidIban(text)) {
                ws_.prompter->inform({0,
                                      ws_.translator.translate(QStringLiteral(
                                          "Die IBAN ist nicht gültig (Prüfziffer oder Länge stimmt nicht).")),
                                      {}, base::Icon::Warning});
                return;
            }
            // shown_ is updated before apply_, so the new value already counts as shown when
            // apply_ leads to a refill that calls show().
            shown_.*member = text;
            apply_([&](sales::SellerEInvoice &s) { s.*member = text; });
        });
        return e;
    };
    UstIdEd = edit("UstIdEd", "USt-IdNr.:", &sales::SellerEInvoice::vatId);
    IbanEd = edit("IbanEd", "IBAN:", &sales::SellerEInvoice::iban);
    BicEd = edit("BicEd", "BIC:", &sales::SellerEInvoice::bic);
    ZahlungsbedingungenEd = edit("ZahlungsbedingungenEd", "Zahlungsbedingungen:", &sales::SellerEInvoice::paymentTerms);
    ERechnungEmailEd = edit("ERechnungEmailEd", "E-Mail für E-Rechnungen:", &sales::SellerEInvoice::email);
    auto *hint = new QLabel(ws_.translator.translate(QStringLiteral(
                                "Die Steuernummer steht bei den Firma-Grundeinstellungen. Eine XRechnung braucht "
                                "außerdem Telefon und E-Mail der Firma.")),
                            this);
    hint->setWordWrap(true);
    form->addRow(hint);
}

void TEInvoiceSettingsPage::show(const sales::SellerEInvoice &seller)
{
    shown_ = seller;
    // The box with the focus is skipped so that a refill while typing leaves its text alone;
    // shown_ still takes the new values.
    for (const auto &[edit, member] : edits_)
        if (!edit->hasFocus() && edit->text() != seller.*member)
            edit->setText(seller.*member);
}

}  // namespace morvane::ui
