#pragma once

#include "core/app/folders.h"
#include "core/app/workspace.h"
#include "core/base/clock.h"
#include "ui/base/qt_prompter.h"

#include <QMainWindow>
#include <QPrinter>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QDoubleSpinBox;
class QComboBox;
class QSplitter;
class QTableView;

namespace morvane::ui {

class AddressActions;
class TAboutBox;
class TAnzahlderTageForm;
class ArticleActions;
class ArticleTableModel;
class BookingActions;
class JournalActions;
class LabelActions;
class ScanActions;
class PurchasingActions;
class SearchActions;
class UserActions;
class WarehouseActions;
class WindowRegistry;

// The main window: the article list of the current warehouse, the booking
// controls, the menus that reach every other function and the protocol.
class TMainForm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const app::CommandLine &commandLine, QWidget *parent = nullptr);
    ~TMainForm() override;

    app::Workspace &workspace() { return *ws_; }
    QPrinter &generalPrinter() { return printer0_; }
    // The handlers of the article, user and address functions.
    ArticleActions *articleActions() const { return articleActions_; }
    UserActions *userActions() const { return userActions_; }
    AddressActions *addressActions() const { return addressActions_; }
    // "Abgang/Zugang buchen", "Rückgängig", the prompts and the booking
    // options; the journal window undoes a record through it.
    BookingActions *bookingActions() const { return bookingActions_; }
    ScanActions *scanActions() const { return scanActions_; }
    // The journal window and the figures computed from the journal.
    JournalActions *journalActions() const { return journalActions_; }
    // Barcode labels; printArticleLabel is the automatic label after an issue.
    LabelActions *labelActions() const { return labelActions_; }
    // Order proposals, order mails, the order journal and the order list.
    PurchasingActions *purchasingActions() const { return purchasingActions_; }
    // Search, list calculations, batches, expiry check, stock reset.
    SearchActions *searchActions() const { return searchActions_; }
    ArticleTableModel *articleModel() const { return model_; }
    QTableView *articleView() const { return ListView1; }
    bool noAutoExport() const { return noautoexport_; }
    QString oldMainCaption() const { return oldmaincaption_; }

    // Every window of the program, made once at start.
    WindowRegistry &windows() { return *windows_; }

    // The "Didur" menu: switching, renaming, copying, transfers.
    WarehouseActions *warehouseActions() const { return warehouseActions_; }
    // Switches to the warehouse whose item of the "Didur" menu is checked:
    // its article list, journal and protocol, and its name in the caption.
    void ChangeTheLager();
    // Shows the article list as the workspace holds it.
    void reloadArticleList() { reloadList(); }

    // Re-reads the article file keeping the selected row and scroll position
    // (the change detection of Timer2).
    void Timer2Timer();
    // The status bar: the data folder, or that the article file cannot be read.
    void showReadState();

    // The automatic export and backups when the window closes; skipped by
    // "Beenden ohne automatischen Export".
    std::function<void()> exportAtClose;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void buildLayout();
    // The scan field, the scanner's menu items and windows.
    void wireScanner();
    void connectMenu();
    QAction *action(const char *caption) const;
    // The warehouse whose item of the "Didur" menu is checked.
    int FindALagerNr() const;

    void applyColumnLayout();
    void reloadList();
    void loadProtocol();

    void ListView1ColumnClick(int column);
    void ColumnResized(int column, int oldWidth, int newWidth);
    void SpaltenUmsortieren1Click();
    void SpaltenUmbennen1Click();
    void SpaltenAusblenden1Click();
    void ListOptionChanged();
    void AnzahlderTageeinstellen1Click();
    void showDataFolder();
    void LanguageClick(int slot);
    void bersetzen1Click();
    void AdministratorMen1Click();
    void GermanFormatCheckClick();
    void Druckereinrichten1Click();
    void applyCheckedStyle();
    bool IsAdmin();

    app::CommandLine commandLine_;
    base::SystemClock clock_;
    QtPrompter prompter_;
    std::unique_ptr<app::Workspace> ws_;
    ArticleTableModel *model_ = nullptr;
    UserActions *userActions_ = nullptr;
    ArticleActions *articleActions_ = nullptr;
    AddressActions *addressActions_ = nullptr;
    BookingActions *bookingActions_ = nullptr;
    ScanActions *scanActions_ = nullptr;
    JournalActions *journalActions_ = nullptr;
    LabelActions *labelActions_ = nullptr;
    SearchActions *searchActions_ = nullptr;
    WarehouseActions *warehouseActions_ = nullptr;
    PurchasingActions *purchasingActions_ = nullptr;
    std::unique_ptr<WindowRegistry> windows_;

    bool isnotfirst_ = false;
    bool noautoexport_ = false;
    bool colinited_ = false;
    QString oldmaincaption_;
    int memoHeight_ = 0;  // of the protocol memo, kept with the window state
    QString lastUser_;    // the text of BenutzerCombo, kept with the window state

    // Controls, named as the rest of the program knows them.
    QTableView *ListView1 = nullptr;
    QPlainTextEdit *ProtokollMemo = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *TopPanel = nullptr;
    QWidget *BookingPanel = nullptr;
    QWidget *BottomBookingPanel = nullptr;
    QRadioButton *AbgangCheck = nullptr;
    QRadioButton *ZugangCheck = nullptr;
    QDoubleSpinBox *MengeEd = nullptr;
    QLineEdit *ArtNrEd = nullptr;
    QComboBox *BenutzerCombo = nullptr;
    TAboutBox *AboutBox = nullptr;
    TAnzahlderTageForm *AnzahlderTageForm = nullptr;

    // General printing ("Drucker einrichten"); labels and receipts keep their own.
    QPrinter printer0_;
    // Timer6 (purchase-price guard) and Timer8 (automatic logout) belong to
    // the user actions.
    QTimer Timer1, Timer2, Timer3, Timer4, Timer5, Timer7;
};

}  // namespace morvane::ui
