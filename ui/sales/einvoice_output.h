#pragma once

#include "core/sales/document.h"
#include "core/sales/einvoice_cii.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QPushButton;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

class TDocumentOutputPage;

// The electronic invoice buttons of the output page: the selected document
// as the kind chosen there, written as XRechnung or as ZUGFeRD PDF.
class TEInvoiceOutput : public QObject {
    Q_OBJECT
public:
    struct Source {
        std::function<const sales::DocumentFile &()> file;
        // The selected document, nullptr when none.
        std::function<const sales::Document *()> document;
    };

    TEInvoiceOutput(app::Workspace &ws, TDocumentOutputPage &page, Source source);

    void XRechnungBtnClick();
    void ZugferdBtnClick();
    // Each checks the document first and names every missing field; writes
    // nothing then. True when the file was written.
    bool writeXRechnung(const QString &path);
    bool writeZugferd(const QString &path);

    QPushButton *XRechnungBtn = nullptr;
    QPushButton *ZugferdBtn = nullptr;
    // Tests answer the save dialog; an empty answer cancels.
    std::function<QString(const QString &proposed, const QString &filter)> askPath;

private:
    // What one of the buttons writes.
    struct Format {
        sales::CiiProfile profile;
        QString title;   // of the messages
        QString suffix;  // ".xml", ".pdf"
        QString filter;  // of the save dialog
    };
    Format xrechnung() const;
    Format zugferd() const;
    void saveAs(const Format &format, bool (TEInvoiceOutput::*write)(const QString &));
    // Reports the outcome; true when the file was written.
    bool reported(const sales::EInvoiceFileResult &result, const Format &format, const QString &path);
    // Names the problems in one message; false when there are none.
    bool refused(const QStringList &problems, const Format &format);

    app::Workspace &ws_;
    TDocumentOutputPage &page_;
    Source source_;
};

}  // namespace morvane::ui
