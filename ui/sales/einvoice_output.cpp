/*
 * Adds buttons for saving the selected document as an XRechnung XML file or a ZUGFeRD PDF to the
 * output page's button row. A click runs saveAs, which stops on listed problems, asks for a path
 * through askPath, adds the format's suffix and calls the writer. Each writer passes the sales
 * write function's result to reported. reported shows problems as a warning or a write error as an
 * error, and returns true only when there is neither. The object is a child of the page, so it is
 * deleted with it.
 */
#include "ui/sales/einvoice_output.h"

#include "core/app/workspace.h"
#include "core/sales/einvoice_pdf.h"
#include "ui/sales/document_layout_output.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>

namespace morvane::ui {

TEInvoiceOutput::TEInvoiceOutput(app::Workspace &ws, TDocumentOutputPage &page, Source source)
    : QObject(&page), ws_(ws), page_(page), source_(std::move(source))
{
    setObjectName(QStringLiteral("ERechnungAusgabe"));
    // The buttons are children of the page and call the given member function when clicked.
    const auto button = [&](const char *name, const char *caption, void (TEInvoiceOutput::*click)()) {
        auto *b = new QPushButton(ws_.translator.translate(QString::fromUtf8(caption)), &page);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    XRechnungBtn = button("XRechnungBtn", "Als XRechnung speichern...", &TEInvoiceOutput::XRechnungBtnClick);
    ZugferdBtn = button("ZugferdBtn", "Als ZUGFeRD PDF speichern...", &TEInvoiceOutput::ZugferdBtnClick);
    // Beside "Als PDF speichern...".
    QHBoxLayout *row = page.buttonRow;
    // If PdfBtn sits at index 2, the new buttons go to 3 and 4. Without PdfBtn they are appended.
    // Without a row they are placed in no layout.
    const int pdf = row ? row->indexOf(page.findChild<QPushButton *>(QStringLiteral("PdfBtn"))) : -1;
    if (row) {
        const int at = pdf >= 0 ? pdf + 1 : row->count();
        row->insertWidget(at, XRechnungBtn);
        row->insertWidget(at + 1, ZugferdBtn);
    }

    // This is the default path prompt. askPath is public, so it can be replaced with something
    // that needs no dialog.
    askPath = [this](const QString &proposed, const QString &filter) {
        return QFileDialog::getSaveFileName(&page_, QString(), proposed, filter);
    };
}

TEInvoiceOutput::Format TEInvoiceOutput::xrechnung() const
{
    auto &tr = ws_.translator;
    return {sales::CiiProfile::XRechnung, tr.translate(QStringLiteral("XRechnung")), QStringLiteral(".xml"),
            tr.translate(QStringLiteral("XRechnung (*.xml)"))};
}

TEInvoiceOutput::Format TEInvoiceOutput::zugferd() const
{
    auto &tr = ws_.translator;
    return {sales::CiiProfile::En16931, tr.translate(QStringLiteral("ZUGFeRD PDF")), QStringLiteral(".pdf"),
            tr.translate(QStringLiteral("ZUGFeRD PDF (*.pdf)"))};
}

void TEInvoiceOutput::XRechnungBtnClick()
{
    saveAs(xrechnung(), &TEInvoiceOutput::writeXRechnung);
}

void TEInvoiceOutput::ZugferdBtnClick()
{
    saveAs(zugferd(), &TEInvoiceOutput::writeZugferd);
}

void TEInvoiceOutput::saveAs(const Format &format, bool (TEInvoiceOutput::*write)(const QString &))
{
    const sales::Document *document = source_.document();
    if (!document)
        return;
    // What is missing is said before the user picks a file.
    if (refused(sales::eInvoiceProblems(source_.file(), *document, page_.kind(), format.profile, ws_.translator),
                format))
        return;
    const QString pdfName = page_.proposedFileName();
    // The proposed name drops any directory and the last extension: "Rechnung 12.pdf" becomes
    // "Rechnung 12.xml". With no PDF name, nothing is proposed.
    const QString proposed = pdfName.isEmpty() ? QString() : QFileInfo(pdfName).completeBaseName() + format.suffix;
    QString path = askPath(proposed, format.filter);
    if (path.isEmpty())
        return;
    // The comparison ignores case, so a path ending in ".XML" gets no second suffix.
    if (!path.endsWith(format.suffix, Qt::CaseInsensitive))
        path += format.suffix;
    (this->*write)(path);
}

bool TEInvoiceOutput::writeXRechnung(const QString &path)
{
    const sales::Document *document = source_.document();
    if (!document)
        return false;
    const Format format = xrechnung();
    return reported(
        sales::writeCiiFile(path, source_.file(), *document, page_.kind(), format.profile, ws_.translator), format,
        path);
}

bool TEInvoiceOutput::writeZugferd(const QString &path)
{
    const sales::Document *document = source_.document();
    // ZUGFeRD needs the page's drawing routine as well as a document. Without either, nothing is
    // written or reported.
    const auto draw = page_.drawing();
    if (!document || !draw)
        return false;
    const Format format = zugferd();
    if (!reported(sales::writeZugferdPdf(path, source_.file(), *document, page_.kind(), page_.paper(), *draw,
                                         ws_.translator),
                  format, path))
        return false;
    // The PDF is opened only after a successful write, and only if the page's own setting allows
    // it.
    page_.showWrittenPdf(path);
    return true;
}

// Problems are checked before the error text, so a result with both shows only the warning.
bool TEInvoiceOutput::reported(const sales::EInvoiceFileResult &result, const Format &format, const QString &path)
{
    if (refused(result.problems, format))
        return false;
    if (!result.error.isEmpty()) {
        auto &tr = ws_.translator;
        ws_.prompter->inform({0,
                              tr.translate(QStringLiteral("Die Datei konnte nicht geschrieben werden:")) + u' ' +
                                  path + QStringLiteral("\n") + result.error,
                              format.title, base::Icon::Error});
        return false;
    }
    return true;
}

// Each problem is added on its own line after "- ". An empty list shows nothing and returns false.
bool TEInvoiceOutput::refused(const QStringList &problems, const Format &format)
{
    if (problems.isEmpty())
        return false;
    auto &tr = ws_.translator;
    QString text = tr.translate(QStringLiteral("Die Datei wurde nicht gespeichert. Es fehlt oder passt nicht:"));
    for (const QString &p : problems)
        text += QStringLiteral("\n- ") + p;
    ws_.prompter->inform({0, text, format.title, base::Icon::Warning});
    return true;
}

}  // namespace morvane::ui
