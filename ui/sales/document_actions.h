#pragma once

#include <functional>

namespace morvane::dbase {
class Table;
}

namespace morvane::ui {

class TMainForm;
class TRechnungsForm;

// "Kunde aus Kundenverwaltung übernehmen...": the customer table positioned
// on the customer picked; nullptr when cancelled.
std::function<const dbase::Table *()> customerPicker(TMainForm &form);

// "Rechnung/Angebot/Lieferschein drucken..." (F4 and the main window's
// button): creates the document window with what it needs from the main
// window and shows it modally. Answers the window.
TRechnungsForm *installDocumentWindow(TMainForm &form);

}  // namespace morvane::ui
