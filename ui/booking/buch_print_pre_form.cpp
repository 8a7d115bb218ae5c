/*
 * Turns the journal printout into a page-drawing callable for the shared preview window and the
 * other outputs. The preview form only passes such a callable, built from its arguments, to its
 * base class.
 */
#include "ui/booking/buch_print_pre_form.h"

namespace morvane::ui {

printing::PageDrawing journalDrawing(const booking::JournalPrintSettings &settings, booking::JournalSource source,
                                     i18n::Translator &translator, const base::FormatSettings &format)
{
    // The settings and source are copied into the callable, but the translator and format are held
    // by reference, so both must outlive every call of the returned drawing. Each call passes the
    // canvas, page number and printing flag on to printJournal and returns its result.
    return [settings, source = std::move(source), &translator, &format](printing::Canvas &canvas, int page,
                                                                       bool printing) {
        return booking::printJournal(canvas, settings, source, translator, format, page, printing);
    };
}

TBuchPrintPreForm::TBuchPrintPreForm(const booking::JournalPrintSettings &settings, booking::JournalSource source,
                                     i18n::Translator &translator, const base::FormatSettings &format,
                                     const printing::PageGeometry &paper, QWidget *parent)
    : TPrintPreviewForm(paper, journalDrawing(settings, std::move(source), translator, format), translator, parent)
{
    setObjectName(QStringLiteral("BuchPrintPreForm"));
}

}  // namespace morvane::ui
