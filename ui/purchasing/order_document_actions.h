#pragma once

#include "core/articles/article_identity.h"

#include <QObject>

#include <memory>
#include <vector>

namespace morvane::app {
class ProcessLauncher;
}

namespace morvane::ui {

class TMainForm;
class TWordVorlageForm;

// "Bestellung als Word Dokument" and "Word Vorlage auswählen...": orders
// written into the chosen template and opened with the desktop's program.
// Hidden as delivered, like the order mail entries.
class OrderDocumentActions final : public QObject {
    Q_OBJECT
public:
    explicit OrderDocumentActions(TMainForm &form);
    ~OrderDocumentActions() override;

    void supplierClick(bool onlyMarked);
    void allSuppliersClick(bool lagerneutral);
    void chooseTemplateClick();

    TWordVorlageForm *WordVorlageForm() const { return form_template_; }
    // Replaced by tests: how the document is opened.
    std::unique_ptr<app::ProcessLauncher> launcher;

private:
    void addMenu();
    bool templateChosen();
    void order(const QString &supplier, const std::vector<articles::ArticleIdentity> *marked, bool lagerneutral);
    std::vector<articles::ArticleIdentity> markedArticles() const;

    TMainForm &form_;
    TWordVorlageForm *form_template_;
};

}  // namespace morvane::ui
