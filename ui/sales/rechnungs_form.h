#pragma once

#include "core/app/workspace.h"
#include "core/sales/document_booking.h"
#include "core/sales/document_editing.h"
#include "core/sales/document_store.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QListView;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStringListModel;
class QTabWidget;
class QTableView;

namespace morvane::dbase {
class Table;
}
namespace morvane::settings {
struct Session;
}

namespace morvane::ui {

class DocumentListModel;
class LocalArticleModel;
class PositionModel;
class TArtikelAuswahlForm;
class TDocumentOutputPage;
class TDocumentSettingsPages;
class TEInvoiceDocumentFields;
class TEInvoiceOutput;
class TEInvoiceSettingsPage;

// "Korvell Rechungs-Drucker 1.0": the documents of "save.dat". Every change
// goes through the store's change pattern and is saved at once; another
// workstation's save is read within a second.
class TRechnungsForm final : public QDialog {
    Q_OBJECT
public:
    // What the window takes from the main window.
    struct Hooks {
        const settings::Session *session = nullptr;
        // The booking options, prompt switches and user of the main window.
        std::function<sales::BookOutRequest()> bookOutRequest;
        // Shows the customer take-over dialog; the chosen customer is the
        // current record of the table answered, nullptr when cancelled.
        std::function<const dbase::Table *()> pickCustomer;
        // The main window's list follows the bookings.
        std::function<void()> afterBooking;
    };

    TRechnungsForm(app::Workspace &ws, Hooks hooks, QWidget *parent = nullptr);
    ~TRechnungsForm() override;

    sales::DocumentStore &store() { return *store_; }
    // The selected document's place, -1 when none.
    int selectedDocument() const;
    void selectDocument(int index);
    int selectedPosition() const;

    // The journal's and the delivery note's hand-over: a new document with
    // these positions, shown modally.
    void takeOver(std::vector<sales::Position> positions);

    // The every-second check: re-reads "save.dat" when another workstation saved.
    void Timer1Timer();

    void NeuBtnClick();
    void LoeschenBtnClick();
    void NeuAusBestBtnClick();
    void SuchenBtnClick();
    void moveDocument(int step);
    void PosNeuBtnClick();
    void PosLoeschenBtnClick();
    void PosNeuLokalBtnClick();
    void PosNeuMorvaneBtnClick();
    void PosSpeichernAlsArtikelBtnClick();
    void movePosition(int step);
    void KundeUebernehmenBtnClick();
    void TextbausteinEinfuegenBtnClick();
    void bookOut(bool asSale);
    void ArtNeuBtnClick();
    void ArtLoeschenBtnClick();
    void TbNeuBtnClick();
    void TbBearbeitenBtnClick();
    void TbLoeschenBtnClick();
    void exportCsv(bool markedOnly, const QString &path = {});

    // The height of the detail tabs below the list; while they are hidden,
    // the height they will open with.
    int detailHeight() const;
    void setDetailHeight(int height);
    // The window's size, the preview's zoom and the detail height of the
    // last run now, and kept again each time the window closes.
    void keepWindowState();

    QTabWidget *PageControl1 = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QTableView *ListView1 = nullptr;  // documents
    QTableView *PosListView = nullptr;
    QTableView *ArtListView = nullptr;
    QListView *TextbausteinList = nullptr;
    QLineEdit *SuchEd = nullptr;
    QLineEdit *ArtSuchEd = nullptr;
    QPlainTextEdit *RechnungsTextMemo = nullptr;
    QPlainTextEdit *AusbuchenMemo = nullptr;
    QComboBox *TextbausteinCombo = nullptr;
    QDateTimeEdit *DatumEd = nullptr;
    QLineEdit *BezahltEd = nullptr;
    QLineEdit *PreisNettoEd = nullptr;
    TArtikelAuswahlForm *ArtikelAuswahl = nullptr;
    TDocumentOutputPage *Ausgabe = nullptr;
    TDocumentSettingsPages *layoutSettings_ = nullptr;
    QSplitter *Splitter1 = nullptr;  // the list above, the detail tabs below
    TEInvoiceSettingsPage *einvoiceSettings_ = nullptr;
    TEInvoiceDocumentFields *einvoiceFields_ = nullptr;
    TEInvoiceOutput *einvoiceOutput_ = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    using Apply = std::function<bool(sales::DocumentFile &)>;
    QString tr_(const QString &german) const { return ws_.translator.translate(german); }
    QPushButton *button(QWidget *parent, const char *name, const QString &caption);
    QLineEdit *documentEdit(QWidget *parent, int column, const char *name);
    QLineEdit *positionEdit(QWidget *parent, sales::PositionField field, const char *name);
    QLineEdit *articleEdit(QWidget *parent, sales::PositionField field, const char *name);
    QWidget *buildDocumentsPage();
    void applyDetailHeight();
    int detailHeight_ = 0;  // 0: as the layout shares the room
    QWidget *buildAddressPage();
    QWidget *buildDeliveryPage();
    QWidget *buildPositionsPage();
    QWidget *buildBookOutPage();
    QWidget *buildArticlesPage();
    QWidget *buildModulesPage();

    // The change pattern: nothing while a refill runs; saved at once; the
    // lists refilled after. False when nothing was changed.
    bool change(const Apply &apply);
    // A change of the selected document, found again by number and date
    // inside the change, whatever another workstation saved meanwhile.
    bool changeDocument(const std::function<bool(sales::Document &)> &apply);
    bool changePosition(const std::function<bool(sales::Position &)> &apply);
    void refill();
    void showDocument();
    void showPosition();
    void showLocalArticle();
    std::vector<int> markedRows(QTableView *view) const;
    bool confirm(const QString &question);

    app::Workspace &ws_;
    Hooks hooks_;
    std::unique_ptr<sales::DocumentStore> store_;
    bool inCH_ = false;
    bool showfirst_ = false;
    QTimer Timer1;
    DocumentListModel *documents_ = nullptr;
    PositionModel *positions_ = nullptr;
    LocalArticleModel *localArticles_ = nullptr;
    QStringListModel *modules_ = nullptr;
    std::vector<std::pair<QLineEdit *, int>> documentEdits_;
    std::vector<std::pair<QLineEdit *, sales::PositionField>> positionEdits_;
    std::vector<std::pair<QLineEdit *, sales::PositionField>> articleEdits_;
    // The shown document, to select it again after a re-read moved it.
    QString selectedNumber_;
    double selectedDate_ = 0;
    // The box being typed in keeps its text as typed.
    QLineEdit *typing_ = nullptr;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    int posSortColumn_ = -1;
    int artSortColumn_ = -1;
    bool artSortAscending_ = true;
    bool posSortAscending_ = true;
};

}  // namespace morvane::ui
