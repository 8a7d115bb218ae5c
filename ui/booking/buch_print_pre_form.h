#pragma once

#include "core/booking/journal_print.h"
#include "ui/printing/print_preview_form.h"

namespace morvane::ui {

// The preview of the journal printout in the shared preview window.
class TBuchPrintPreForm final : public TPrintPreviewForm {
    Q_OBJECT
public:
    TBuchPrintPreForm(const booking::JournalPrintSettings &settings, booking::JournalSource source,
                      i18n::Translator &translator, const base::FormatSettings &format,
                      const printing::PageGeometry &paper, QWidget *parent = nullptr);
};

// The journal printout in the page-drawing form every output takes.
printing::PageDrawing journalDrawing(const booking::JournalPrintSettings &settings, booking::JournalSource source,
                                     i18n::Translator &translator, const base::FormatSettings &format);

}  // namespace morvane::ui
