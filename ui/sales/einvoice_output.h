#pragma once

#include "core/sales/document.h"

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
// as the kind chosen there, written as XRechnung.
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
    // Checks the document first and names every missing field; writes
    // nothing then. True when the file was written.
    bool writeXRechnung(const QString &path);

    QPushButton *XRechnungBtn = nullptr;
    // Tests answer the save dialog; an empty answer cancels.
    std::function<QString(const QString &proposed)> askPath;

private:
    // Names the problems in one message; false when there are none.
    bool refused(const QStringList &problems);

    app::Workspace &ws_;
    TDocumentOutputPage &page_;
    Source source_;
};

}  // namespace morvane::ui
