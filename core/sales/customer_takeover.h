#pragma once

#include "core/sales/document.h"

namespace morvane::dbase {
class Table;
}
namespace morvane::i18n {
class Translator;
}

namespace morvane::sales {

// "Kunde aus Kundenverwaltung übernehmen...": the billing address and the
// contact fields from the current customer record; the addition is cleared.
void takeOverCustomer(Document &document, const dbase::Table &customers, i18n::Translator &translator);

// Makes the customer with that customer number the current record; false
// when there is none.
bool goToCustomer(dbase::Table &customers, const QString &number, i18n::Translator &translator);

}  // namespace morvane::sales
