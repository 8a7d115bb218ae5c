/*
 * Customer face of the address window: it sets its object name before restoreState, which needs
 * that name.
 */
#include "ui/addresses/kunden_form.h"

namespace morvane::ui {

TKundenForm::TKundenForm(addresses::AddressBook &customers, QWidget *parent)
    : AddressForm(customers, QStringLiteral("Korvell Kundenverwaltung 1.0"), parent)
{
    setObjectName(QStringLiteral("KundenForm"));
    restoreState();
}

}  // namespace morvane::ui
