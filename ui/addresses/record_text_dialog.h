#pragma once

#include "core/printing/plain_text_printer.h"

#include <QDialog>

class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// The text window of "Datensatz drucken" and of the entry count, with
// "Zurück" and "Drucken...".
class RecordTextDialog final : public QDialog {
    Q_OBJECT
public:
    RecordTextDialog(i18n::Translator &translator, QWidget *parent = nullptr);
    void setLines(const QString &caption, const QStringList &lines, bool printable);
    QStringList lines() const;
    // Prints the lines on `printer` (the print dialog starts from it) under
    // the document title, in `font`. A PDF file chosen in the print dialog is
    // written by our PDF writer.
    static void print(QWidget *parent, i18n::Translator &translator, const QString &title, const QStringList &lines,
                      QPrinter &printer, const printing::Font &font);

    // Set by the address window: its printer and the till receipt font.
    QPrinter *printer = nullptr;
    printing::Font font = printing::PlainTextPrinter::defaultFont();

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *ZurueckBtn = nullptr;
    QPushButton *DruckenBtn = nullptr;

private:
    i18n::Translator &translator_;
    QString title_;
};

}  // namespace morvane::ui
