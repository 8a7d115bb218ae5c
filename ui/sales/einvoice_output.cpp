#include "ui/sales/einvoice_output.h"

#include "core/app/workspace.h"
#include "core/sales/einvoice_cii.h"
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
    XRechnungBtn = new QPushButton(ws_.translator.translate(QStringLiteral("Als XRechnung speichern...")), &page);
    XRechnungBtn->setObjectName(QStringLiteral("XRechnungBtn"));
    XRechnungBtn->setAutoDefault(false);
    connect(XRechnungBtn, &QPushButton::clicked, this, &TEInvoiceOutput::XRechnungBtnClick);
    // Beside "Als PDF speichern..."; the ZUGFeRD PDF button follows it here.
    QHBoxLayout *row = page.buttonRow;
    const int pdf = row ? row->indexOf(page.findChild<QPushButton *>(QStringLiteral("PdfBtn"))) : -1;
    if (row)
        row->insertWidget(pdf >= 0 ? pdf + 1 : row->count(), XRechnungBtn);

    askPath = [this](const QString &proposed) {
        return QFileDialog::getSaveFileName(&page_, QString(), proposed,
                                            ws_.translator.translate(QStringLiteral("XRechnung (*.xml)")));
    };
}

void TEInvoiceOutput::XRechnungBtnClick()
{
    const sales::Document *document = source_.document();
    if (!document)
        return;
    // What is missing is said before the user picks a file.
    if (refused(sales::eInvoiceProblems(source_.file(), *document, page_.kind(), sales::CiiProfile::XRechnung,
                                        ws_.translator)))
        return;
    const QString pdfName = page_.proposedFileName();
    const QString proposed =
        pdfName.isEmpty() ? QString() : QFileInfo(pdfName).completeBaseName() + QStringLiteral(".xml");
    QString path = askPath(proposed);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        path += QStringLiteral(".xml");
    writeXRechnung(path);
}

bool TEInvoiceOutput::writeXRechnung(const QString &path)
{
    const sales::Document *document = source_.document();
    if (!document)
        return false;
    auto &tr = ws_.translator;
    const auto result =
        sales::writeCiiFile(path, source_.file(), *document, page_.kind(), sales::CiiProfile::XRechnung, tr);
    if (refused(result.problems))
        return false;
    if (!result.error.isEmpty()) {
        ws_.prompter->inform({0,
                              tr.translate(QStringLiteral("Die Datei konnte nicht geschrieben werden:")) + u' ' +
                                  path + QStringLiteral("\n") + result.error,
                              tr.translate(QStringLiteral("XRechnung")), base::Icon::Error});
        return false;
    }
    return true;
}

bool TEInvoiceOutput::refused(const QStringList &problems)
{
    if (problems.isEmpty())
        return false;
    auto &tr = ws_.translator;
    QString text = tr.translate(QStringLiteral("Die XRechnung wurde nicht gespeichert. Es fehlt oder passt nicht:"));
    for (const QString &p : problems)
        text += QStringLiteral("\n- ") + p;
    ws_.prompter->inform({0, text, tr.translate(QStringLiteral("XRechnung")), base::Icon::Warning});
    return true;
}

}  // namespace morvane::ui
