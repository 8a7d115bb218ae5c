/*
 * Shows lines of text in an editable fixed-width memo and prints them. setLines fills the memo,
 * the caption and the document title. "Drucken..." prints whatever the memo holds at that moment,
 * including the user's edits, through the static print. print opens a print dialog on the given
 * printer and hands the page layout to printOn with AddressPrinting::printLines.
 */
#include "ui/addresses/record_text_dialog.h"

#include "core/addresses/address_printing.h"
#include "core/i18n/translator.h"
#include "ui/printing/print_output.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

RecordTextDialog::RecordTextDialog(i18n::Translator &translator, QWidget *parent)
    : QDialog(parent), translator_(translator)
{
    setObjectName(QStringLiteral("DruckeForm"));
    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // A fixed-pitch font without wrapping keeps columns lined up.
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1);
    auto *row = new QHBoxLayout;
    ZurueckBtn = new QPushButton(translator.translate(QStringLiteral("Zurück")), this);
    ZurueckBtn->setObjectName(QStringLiteral("ZurueckBtn"));
    DruckenBtn = new QPushButton(translator.translate(QStringLiteral("Drucken...")), this);
    DruckenBtn->setObjectName(QStringLiteral("DruckenBtn"));
    row->addStretch();
    row->addWidget(ZurueckBtn);
    row->addWidget(DruckenBtn);
    layout->addLayout(row);
    connect(ZurueckBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(DruckenBtn, &QPushButton::clicked, this, [this] {
        QPrinter fallback;
        // Without a printer set, a default QPrinter made here serves this one printout, and its
        // settings end with it.
        print(this, translator_, title_, lines(), printer ? *printer : fallback, font);
    });
    resize(560, 480);
}

void RecordTextDialog::setLines(const QString &caption, const QStringList &lines, bool printable)
{
    setWindowTitle(caption);
    // The document title is a fixed translated message, independent of the caption.
    title_ = translator_.message(202);
    Memo1->setPlainText(lines.join(u'\n'));
    // When printable is false the "Drucken..." button is hidden.
    DruckenBtn->setVisible(printable);
}

QStringList RecordTextDialog::lines() const
{
    // The text is split back on newlines, so edits made in the memo reach the printout.
    return Memo1->toPlainText().split(u'\n');
}

void RecordTextDialog::print(QWidget *parent, i18n::Translator &translator, const QString &title,
                             const QStringList &lines, QPrinter &printer, const printing::Font &font)
{
    QPrintDialog dialog(&printer, parent);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The page callback ignores its int and bool arguments and prints the same lines in the given
    // font.
    printOn(printer, title, [&lines, &font](printing::Canvas &canvas, int, bool) {
        return addresses::AddressPrinting::printLines(canvas, lines, font);
    }, translator, parent);
}

}  // namespace morvane::ui
