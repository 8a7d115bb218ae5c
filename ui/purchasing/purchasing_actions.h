#pragma once

#include "core/articles/article_identity.h"
#include "core/purchasing/order_mail.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace morvane::app {
class ProcessLauncher;
}

namespace morvane::ui {

class TMainForm;
class TBestellungForm;
class TBestellTextForm;
class TChooseKatForm;
class TEmailConfigForm;
class TPrintOrderListForm;
class TemailsendenForm;

// The ordering functions of the main window: proposals, order mails, the
// order journal, the order list and their settings. Created once by the
// main window; menu items that are missing are skipped.
class PurchasingActions final : public QObject {
    Q_OBJECT
public:
    explicit PurchasingActions(TMainForm &form);
    ~PurchasingActions() override;

    // "Bestell-Email an den Lieferanten..." for one article; `automatic`
    // when a booking below the minimum or a scan started it, `onePiece` for
    // the scan field's order mode.
    purchasing::OrderOutcome orderArticle(const articles::ArticleIdentity &article, bool automatic = false,
                                          bool onePiece = false);

    void BestellEmailClick();
    void BestellEmailLieferantClick(bool onlyMarked);
    void AlleLieferantenClick(bool onlyMarked, bool lagerneutral);
    void BestellungenClick();
    void BestelllisteDruckenClick(bool forCategory);
    void EmailEinstellungenClick();
    void BestelltextClick();
    void BestellvorschlaegeClick();

    TBestellungForm *BestellungForm() const { return journal_; }
    TemailsendenForm *emailsendenForm() const { return mail_; }
    TEmailConfigForm *EmailConfigForm() const { return config_; }
    TBestellTextForm *BestellTextForm() const { return text_; }

    // Replaced by tests: how mail leaves the program.
    std::function<std::unique_ptr<purchasing::Mailer>(const purchasing::OrderMailSettings &)> makeMailer;

private:
    QAction *action(const char *caption) const;
    bool checked(const char *caption) const;
    void hook(const char *caption, const std::function<void()> &handler);
    void addOrderMenu();
    purchasing::OrderRun newRun(bool severalSuppliers);
    std::vector<articles::ArticleIdentity> markedArticles() const;
    articles::ArticleIdentity selectedArticle() const;
    QString userName() const;
    void afterOrders(const purchasing::OrderMailDraft *printed);
    void printMail(const purchasing::OrderMailDraft &draft);

    TMainForm &form_;
    TBestellungForm *journal_;
    TemailsendenForm *mail_;
    TEmailConfigForm *config_;
    TBestellTextForm *text_;
    TChooseKatForm *category_;
    TPrintOrderListForm *listForm_;
    std::unique_ptr<app::ProcessLauncher> launcher_;
};

}  // namespace morvane::ui
