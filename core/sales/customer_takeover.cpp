/*
 * Copies a customer record into a sales document and finds a customer by number. takeOverCustomer
 * reads whatever record is current, so goToCustomer positions the table first.
 */
#include "core/sales/customer_takeover.h"

#include "core/addresses/address_fields.h"
#include "core/dbase/table.h"

namespace morvane::sales {

void takeOverCustomer(Document &document, const dbase::Table &customers, i18n::Translator &translator)
{
    using addresses::AddressField;
    // Each field is read by its address field name and trimmed.
    const auto text = [&](AddressField f) { return addresses::addressTextByName(customers, f, translator).trimmed(); };
    Address &a = document.billing;
    a.company = text(AddressField::Company);
    a.surname = text(AddressField::Surname);
    a.firstName = text(AddressField::FirstName);
    a.salutation = text(AddressField::Salutation);
    a.street = text(AddressField::Street);
    a.postcode = text(AddressField::Postcode);
    a.town = text(AddressField::Town);
    a.country = text(AddressField::Country);
    a.addition.clear();
    document.telephone = text(AddressField::Telephone);
    document.fax = text(AddressField::Fax);
    document.email = text(AddressField::Email);
}

bool goToCustomer(dbase::Table &customers, const QString &number, i18n::Translator &translator)
{
    const QString wanted = number.trimmed();
    if (wanted.isEmpty())
        return false;
    // Scans from the first record and compares exactly after trimming both sides; with no match
    // the table is left at its end and false comes back.
    for (customers.first(); !customers.eof(); customers.next())
        if (addresses::addressTextByName(customers, addresses::AddressField::CustomerNumber, translator).trimmed()
            == wanted)
            return true;
    return false;
}

}  // namespace morvane::sales
