#pragma once

namespace morvane::ui {

class TMainForm;
class TRechnungsForm;

// "Rechnung/Angebot/Lieferschein drucken..." (F4 and the main window's
// button): creates the document window with what it needs from the main
// window and shows it modally. Answers the window.
TRechnungsForm *installDocumentWindow(TMainForm &form);

}  // namespace morvane::ui
