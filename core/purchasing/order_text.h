#pragma once

#include "core/app/workspace.h"
#include "core/purchasing/order_mail_settings.h"
#include "core/purchasing/orders.h"

#include <QStringList>

namespace morvane::purchasing {

// The two menu options that shape an order text.
struct OrderTextOptions {
    bool internalNumberWhenNoSupplierNumber = false;  // "Für Bestellung die interne Artikelnummer verwenden, ..."
    bool leaveOutPurchasePrice = false;               // "EK-Preis nicht in Bestellemail aufführen"
};

// The lines ordering one article. `customerNumber` says whether the
// supplier's customer number may stand in front (only the first article
// of an order that has one gets it).
QStringList orderBlock(app::Workspace &ws, const articles::Article &article, const QString &quantityText,
                       bool customerNumber, const OrderMailSettings &settings, const OrderTextOptions &options);

// The whole order: opening text, one block per line (an empty line after
// each when there are several), closing text. The articles are looked up
// by identity in the current list.
QStringList orderText(app::Workspace &ws, const std::vector<OrderLine> &lines, const OrderMailSettings &settings,
                      const OrderTextOptions &options);

// The order mail before the user sees it: recipient, the copy address of
// the settings, subject "Bestellung" and the manufacturer of the last article.
struct OrderMailDraft {
    QString recipient;
    QString copyTo;
    QString subject = QStringLiteral("Bestellung");
    QString manufacturer;
    QString text;
    bool manufacturerInSubject = true;  // "Hersteller in Betreff einfügen"
    bool supplierInCopySubject = true;  // "Lieferanten Email-Adresse in Betreff der Blindkopie einfügen"
    std::vector<OrderLine> lines;

    QString finalSubject() const
    {
        return manufacturerInSubject && !manufacturer.isEmpty() ? subject + u' ' + manufacturer : subject;
    }
};
OrderMailDraft orderMailDraft(app::Workspace &ws, const QString &recipient, const std::vector<OrderLine> &lines,
                              const OrderMailSettings &settings, const OrderTextOptions &options);

// "Drucken" in the mail window: recipient, copy and subject in front of the text.
QStringList mailPrintLines(i18n::Translator &translator, const OrderMailDraft &draft);

}  // namespace morvane::purchasing
