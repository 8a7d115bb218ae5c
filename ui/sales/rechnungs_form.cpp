/*
 * Runs the invoice dialog: a document list with detail tabs, a local article list, settings pages
 * and text modules, all read from one DocumentStore. Every edit goes through change(), which sets
 * inCH_, has the store apply a lambda to the DocumentFile, then calls refill() to redraw every
 * view from the file. Document edits go through changeDocument(), which finds the document again
 * by index hint, number and date inside the lambda, because the file may have been reloaded. inCH_
 * keeps signals raised during refills from writing back. typing_ keeps the box being typed in from
 * being overwritten.
 */
#include "ui/sales/rechnungs_form.h"

#include "core/articles/column_titles.h"
#include "core/articles/shared_access.h"
#include "core/base/atomic_file.h"
#include "core/sales/customer_takeover.h"
#include "core/sales/document_columns.h"
#include "core/sales/document_editing.h"
#include "core/sales/document_takeover.h"
#include "ui/sales/artikel_auswahl_form.h"
#include "ui/sales/document_layout_output.h"
#include "ui/sales/document_layout_settings.h"
#include "ui/sales/document_models.h"
#include "ui/app/window_state.h"
#include "ui/sales/einvoice_fields.h"
#include "ui/sales/einvoice_output.h"
#include "ui/sales/einvoice_settings.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// Builds a read-only table for the document, position and article lists. multi allows extended
// selection, so the delete buttons can act on several marked rows.
QTableView *listView(QWidget *parent, const char *name, QAbstractItemModel *model, bool multi)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setDefaultSectionSize(100);
    return view;
}

// Sets the text only when it differs, so an unchanged box keeps its caret. Signals are blocked
// while it sets, so a refresh from the file reaches no listener of the box.
void setIfDifferent(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
}

}  // namespace

// The store is created here but not loaded; loading waits for the first showEvent or takeOver.
TRechnungsForm::TRechnungsForm(app::Workspace &ws, Hooks hooks, QWidget *parent)
    : QDialog(parent), ws_(ws), hooks_(std::move(hooks)), store_(std::make_unique<sales::DocumentStore>(ws))
{
    setObjectName(QStringLiteral("RechnungsForm"));
    setWindowTitle(tr_(QStringLiteral("Korvell Rechungs-Drucker 1.0")));
    resize(1000, 700);
    documents_ = new DocumentListModel(this);
    positions_ = new PositionModel(this);
    localArticles_ = new LocalArticleModel(this);
    modules_ = new QStringListModel(this);
    // One translation function is shared by the three table models.
    documents_->translate = positions_->translate = localArticles_->translate = [this](const QString &t) {
        return tr_(t);
    };

    auto *layout = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(tr_(QStringLiteral("Datei")));
    QAction *all = file->addAction(tr_(QStringLiteral("Als CSV Datei exportieren...")));
    all->setObjectName(QStringLiteral("AlsCSVexportieren1"));
    QAction *marked = file->addAction(tr_(QStringLiteral("Markierte Datensätze als CSV exportieren...")));
    marked->setObjectName(QStringLiteral("MarkierteAlsCSVexportieren1"));
    connect(all, &QAction::triggered, this, [this] { exportCsv(false); });
    connect(marked, &QAction::triggered, this, [this] { exportCsv(true); });
    layout->setMenuBar(menu);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildDocumentsPage(), tr_(QStringLiteral("Rechnungen")));
    PageControl1->addTab(buildArticlesPage(), tr_(QStringLiteral("Artikel")));
    // Each change on a settings page is applied to the file's settings through change(), so it is
    // saved and every view is refilled like any other edit.
    layoutSettings_ = new TDocumentSettingsPages(
        ws_,
        [this](const TDocumentSettingsPages::Change &c) {
            change([&](sales::DocumentFile &f) {
                c(f.settings);
                return true;
            });
        },
        PageControl1);
    PageControl1->addTab(layoutSettings_->companyPage(), tr_(QStringLiteral("Firma-Grundeinstellungen")));
    // Seller e-invoice data takes the same route through change() and lands in the file's seller
    // record.
    einvoiceSettings_ = new TEInvoiceSettingsPage(
        ws_,
        [this](const TEInvoiceSettingsPage::Change &c) {
            change([&](sales::DocumentFile &f) {
                c(f.seller);
                return true;
            });
        },
        PageControl1);
    PageControl1->addTab(einvoiceSettings_, tr_(QStringLiteral("E-Rechnung")));
    PageControl1->addTab(layoutSettings_->logoPage(), tr_(QStringLiteral("Logo")));
    PageControl1->addTab(layoutSettings_->currencyPage(), tr_(QStringLiteral("Währung")));
    PageControl1->addTab(layoutSettings_->fontsPage(), tr_(QStringLiteral("Schriftarten")));
    // This shows the settings the store holds before any load; refill() shows them again after the
    // first load.
    layoutSettings_->show(store_->file().settings);
    PageControl1->addTab(buildModulesPage(), tr_(QStringLiteral("Textbausteine")));
    layout->addWidget(PageControl1);

    ArtikelAuswahl = new TArtikelAuswahlForm(ws_, this);
    // The timer is only connected here; showEvent starts it. Each second Timer1Timer asks the
    // store whether the file must be reloaded.
    connect(&Timer1, &QTimer::timeout, this, &TRechnungsForm::Timer1Timer);
    Timer1.setInterval(1000);
}

TRechnungsForm::~TRechnungsForm() = default;

// Auto-default is switched off so that Return in an edit box does not click a button of the
// dialog.
QPushButton *TRechnungsForm::button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(tr_(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QWidget *TRechnungsForm::buildDocumentsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    QPushButton *neu = button(page, "NeuBtn", QStringLiteral("&Neu"));
    QPushButton *loeschen = button(page, "LoeschenBtn", QStringLiteral("&Löschen"));
    QPushButton *neuAus = button(page, "NeuAusBestBtn", QStringLiteral("Neu aus best. Rechnung"));
    SuchEd = new QLineEdit(page);
    SuchEd->setObjectName(QStringLiteral("SuchEd"));
    QPushButton *suchen = button(page, "SuchenBtn", QStringLiteral("Suchen"));
    QPushButton *up = button(page, "HochBtn", QStringLiteral("▲"));
    QPushButton *down = button(page, "RunterBtn", QStringLiteral("▼"));
    for (QWidget *w : std::initializer_list<QWidget *>{neu, loeschen, neuAus, SuchEd, suchen, up, down})
        row->addWidget(w);
    row->addStretch();
    layout->addLayout(row);
    connect(neu, &QPushButton::clicked, this, &TRechnungsForm::NeuBtnClick);
    connect(loeschen, &QPushButton::clicked, this, &TRechnungsForm::LoeschenBtnClick);
    connect(neuAus, &QPushButton::clicked, this, &TRechnungsForm::NeuAusBestBtnClick);
    connect(suchen, &QPushButton::clicked, this, &TRechnungsForm::SuchenBtnClick);
    connect(up, &QPushButton::clicked, this, [this] { moveDocument(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveDocument(1); });

    // Documents allow multi-selection for deleting and marked CSV export. selectedDocument() still
    // treats only the current row as the document shown.
    ListView1 = listView(page, "ListView1", documents_, true);
    // The click moves the current row before it selects it: follow both.
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDocument(); });
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showDocument(); });
    // Clicking the sorted column again flips the direction; a different column starts ascending.
    // For example, clicking column 2 twice sorts ascending, then descending. The sort is written
    // to the file through change(), so the order is saved.
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
        sortColumn_ = column;
        change([&](sales::DocumentFile &f) {
            sales::sortDocuments(f, column, sortAscending_);
            return true;
        });
    });
    // Splitter with the list on top and the detail tabs below. Children cannot collapse, so the
    // list stays reachable.
    Splitter1 = new QSplitter(Qt::Vertical, page);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(ListView1);

    PageControl2 = new QTabWidget(page);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->addTab(buildAddressPage(), tr_(QStringLiteral("Rechnungs-Adresse")));
    PageControl2->addTab(buildDeliveryPage(), tr_(QStringLiteral("Lieferadresse")));
    PageControl2->addTab(buildPositionsPage(), tr_(QStringLiteral("Rechungs-Positionen")));
    // The output page reads the selection and settings through these getters each time. After a
    // reload it therefore sees the current file, not a stale pointer.
    Ausgabe = new TDocumentOutputPage(
        ws_,
        {[this]() -> const sales::Document * {
             const int index = selectedDocument();
             return index >= 0 ? &store_->file().documents[std::size_t(index)] : nullptr;
         },
         [this]() -> const sales::DocumentSettings & { return store_->file().settings; }},
        PageControl2);
    // The e-invoice buttons use the same selection rule as the print page: nullptr unless a row is
    // current and selected.
    einvoiceOutput_ = new TEInvoiceOutput(ws_, *Ausgabe,
                                          {[this]() -> const sales::DocumentFile & { return store_->file(); },
                                           [this]() -> const sales::Document * {
                                               const int index = selectedDocument();
                                               return index >= 0 ? &store_->file().documents[std::size_t(index)]
                                                                 : nullptr;
                                           }});
    PageControl2->addTab(Ausgabe, tr_(QStringLiteral("Rechnung Drucken/PDF Ausgabe")));
    PageControl2->addTab(buildBookOutPage(), tr_(QStringLiteral("Positionen ausbuchen")));
    // The detail tabs stay hidden until a document is selected; showDocument() toggles them.
    PageControl2->setVisible(false);
    Splitter1->addWidget(PageControl2);
    Splitter1->setStretchFactor(0, 2);
    Splitter1->setStretchFactor(1, 3);
    layout->addWidget(Splitter1, 1);
    return page;
}

// Records (edit, column) so showDocument() can fill every address box. textEdited fires only for
// user input, so filling from the file never writes back. typing_ marks this box during the
// change, so the refill does not overwrite it mid-word.
QLineEdit *TRechnungsForm::documentEdit(QWidget *parent, int column, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    documentEdits_.emplace_back(edit, column);
    connect(edit, &QLineEdit::textEdited, this, [this, edit, column](const QString &text) {
        typing_ = edit;
        changeDocument([&](sales::Document &d) {
            *sales::documentTextField(d, column) = text;
            return true;
        });
        typing_ = nullptr;
    });
    return edit;
}

QWidget *TRechnungsForm::buildAddressPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    auto *form = new QFormLayout;
    using namespace sales;
    form->addRow(tr_(QStringLiteral("Anrede:")), documentEdit(page, ColSalutation, "AnredeEd"));
    form->addRow(tr_(QStringLiteral("Firma:")), documentEdit(page, ColCompany, "FirmaEd"));
    form->addRow(tr_(QStringLiteral("Name:")), documentEdit(page, ColSurname, "NameEd"));
    form->addRow(tr_(QStringLiteral("Vorname:")), documentEdit(page, ColFirstName, "VornameEd"));
    form->addRow(tr_(QStringLiteral("Zusatz:")), documentEdit(page, ColAddition, "ZusatzEd"));
    form->addRow(tr_(QString::fromUtf8("Straße:")), documentEdit(page, ColStreet, "StrasseEd"));
    auto *place = new QHBoxLayout;
    place->addWidget(documentEdit(page, ColCountry, "LandEd"), 1);
    place->addWidget(documentEdit(page, ColPostcode, "PLZEd"), 1);
    place->addWidget(documentEdit(page, ColTown, "OrtEd"), 3);
    form->addRow(tr_(QStringLiteral("Land/PLZ/ORT:")), place);
    auto *phone = new QHBoxLayout;
    phone->addWidget(documentEdit(page, ColTelephone, "TelefonEd"));
    phone->addWidget(documentEdit(page, ColFax, "FaxEd"));
    form->addRow(tr_(QStringLiteral("Telefon/FAX::")), phone);
    form->addRow(tr_(QStringLiteral("eMail:")), documentEdit(page, ColEmail, "EmailEd"));
    QPushButton *customer =
        button(page, "KundeUebernehmenBtn", QString::fromUtf8("Kunde aus Kundenverwaltung übernehmen..."));
    connect(customer, &QPushButton::clicked, this, &TRechnungsForm::KundeUebernehmenBtnClick);
    form->addRow(QString(), customer);
    grid->addLayout(form, 0, 0);

    auto *right = new QFormLayout;
    right->addRow(tr_(QStringLiteral("Rechnungsnr:")), documentEdit(page, ColNumber, "RechnungsNrEd"));
    DatumEd = new QDateTimeEdit(page);
    DatumEd->setObjectName(QStringLiteral("DatumEd"));
    DatumEd->setCalendarPopup(true);
    DatumEd->setDisplayFormat(ws_.format.shortDateFormat + QStringLiteral(" HH:mm"));
    // dateTimeChanged also fires when showDocument() sets the date under inCH_. The guard keeps
    // that refresh from being saved back as an edit.
    connect(DatumEd, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &at) {
        if (!inCH_)
            changeDocument([&](sales::Document &d) {
                d.date = sales::toDayNumber(at);
                return true;
            });
    });
    right->addRow(tr_(QStringLiteral("Datum:")), DatumEd);
    BezahltEd = new QLineEdit(page);
    BezahltEd->setObjectName(QStringLiteral("BezahltEd"));
    // The text is parsed with the workspace short date format. A non-empty text that is not yet a
    // valid date is ignored, so nothing is saved while typing. An empty box stores 0.0, which
    // means not paid.
    connect(BezahltEd, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QDate day = QDate::fromString(text.trimmed(), ws_.format.shortDateFormat);
        if (!text.trimmed().isEmpty() && !day.isValid())
            return;  // still being typed
        changeDocument([&](sales::Document &d) {
            d.paidDate = day.isValid() ? sales::toDayNumber(QDateTime(day, QTime(0, 0))) : 0.0;
            return true;
        });
    });
    right->addRow(tr_(QStringLiteral("Bezahlt:")), BezahltEd);
    right->addRow(tr_(QStringLiteral("Feld: Ihre Bestellung:")), documentEdit(page, ColOrderNumber, "BestellungEd"));
    right->addRow(tr_(QStringLiteral("Feld: Bestelldatum:")), documentEdit(page, ColOrderDate, "BestelldatumEd"));
    // The e-invoice fields of the document are edited through changeDocument(), so they are
    // located the same way as the address fields.
    einvoiceFields_ = new TEInvoiceDocumentFields(
        ws_,
        [this](const TEInvoiceDocumentFields::Change &c) {
            changeDocument([&](sales::Document &d) {
                c(d.einvoice);
                return true;
            });
        },
        page);
    right->addRow(einvoiceFields_);
    grid->addLayout(right, 0, 1);

    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(new QLabel(tr_(QStringLiteral("Rechungstext:")), page));
    RechnungsTextMemo = new QPlainTextEdit(page);
    RechnungsTextMemo->setObjectName(QStringLiteral("RechnungsTextMemo"));
    // textChanged also fires on setPlainText during a refresh, hence the inCH_ guard. The text is
    // converted with storedText and compared with the stored one; the lambda returns false when
    // the two are equal.
    connect(RechnungsTextMemo, &QPlainTextEdit::textChanged, this, [this] {
        if (inCH_)
            return;
        const QString text = sales::storedText(RechnungsTextMemo->toPlainText());
        changeDocument([&](sales::Document &d) {
            if (d.text == text)
                return false;
            d.text = text;
            return true;
        });
    });
    textColumn->addWidget(RechnungsTextMemo);
    auto *moduleRow = new QHBoxLayout;
    TextbausteinCombo = new QComboBox(page);
    TextbausteinCombo->setObjectName(QStringLiteral("TextbausteinCombo"));
    TextbausteinCombo->setModel(modules_);
    QPushButton *insert = button(page, "TextbausteinEinfuegenBtn", QString::fromUtf8("Textbaustein einfügen..."));
    connect(insert, &QPushButton::clicked, this, &TRechnungsForm::TextbausteinEinfuegenBtnClick);
    moduleRow->addWidget(TextbausteinCombo, 1);
    moduleRow->addWidget(insert);
    textColumn->addLayout(moduleRow);
    grid->addLayout(textColumn, 0, 2);
    return page;
}

QWidget *TRechnungsForm::buildDeliveryPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    using namespace sales;
    form->addRow(tr_(QStringLiteral("Anrede:")), documentEdit(page, ColDeliverySalutation, "LAnredeEd"));
    form->addRow(tr_(QStringLiteral("Firma:")), documentEdit(page, ColDeliveryCompany, "LFirmaEd"));
    form->addRow(tr_(QStringLiteral("Name:")), documentEdit(page, ColDeliverySurname, "LNameEd"));
    form->addRow(tr_(QStringLiteral("Vorname:")), documentEdit(page, ColDeliveryFirstName, "LVornameEd"));
    form->addRow(tr_(QStringLiteral("Zusatz:")), documentEdit(page, ColDeliveryAddition, "LZusatzEd"));
    form->addRow(tr_(QString::fromUtf8("Straße:")), documentEdit(page, ColDeliveryStreet, "LStrasseEd"));
    auto *place = new QHBoxLayout;
    place->addWidget(documentEdit(page, ColDeliveryCountry, "LLandEd"), 1);
    place->addWidget(documentEdit(page, ColDeliveryPostcode, "LPLZEd"), 1);
    place->addWidget(documentEdit(page, ColDeliveryTown, "LOrtEd"), 3);
    form->addRow(tr_(QStringLiteral("Land/PLZ/ORT:")), place);
    return page;
}

// Same pattern as documentEdit for positions. setPositionField parses the text with the decimal
// separator, and its result decides whether the change counts as applied.
QLineEdit *TRechnungsForm::positionEdit(QWidget *parent, sales::PositionField field, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(160);
    positionEdits_.emplace_back(edit, field);
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString &text) {
        typing_ = edit;
        changePosition([&](sales::Position &p) {
            return sales::setPositionField(p, field, text, ws_.format.decimalSeparator);
        });
        typing_ = nullptr;
    });
    return edit;
}

QWidget *TRechnungsForm::buildPositionsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    QPushButton *neu = button(page, "PosNeuBtn", QStringLiteral("&Neu"));
    QPushButton *loeschen = button(page, "PosLoeschenBtn", QStringLiteral("&Löschen"));
    QPushButton *lokal = button(page, "PosNeuLokalBtn", QStringLiteral("Neu aus lokaler Artikelliste"));
    QPushButton *morvane = button(page, "PosNeuMorvaneBtn", QStringLiteral("Neu aus Morvanes-Artikel"));
    QPushButton *alsArtikel = button(page, "PosSpeichernBtn", QStringLiteral("&Speichern als Artikel"));
    QPushButton *up = button(page, "PosHochBtn", QStringLiteral("▲"));
    QPushButton *down = button(page, "PosRunterBtn", QStringLiteral("▼"));
    for (QPushButton *b : {neu, loeschen, lokal, morvane, alsArtikel, up, down})
        row->addWidget(b);
    row->addStretch();
    left->addLayout(row);
    connect(neu, &QPushButton::clicked, this, &TRechnungsForm::PosNeuBtnClick);
    connect(loeschen, &QPushButton::clicked, this, &TRechnungsForm::PosLoeschenBtnClick);
    connect(lokal, &QPushButton::clicked, this, &TRechnungsForm::PosNeuLokalBtnClick);
    connect(morvane, &QPushButton::clicked, this, &TRechnungsForm::PosNeuMorvaneBtnClick);
    connect(alsArtikel, &QPushButton::clicked, this, &TRechnungsForm::PosSpeichernAlsArtikelBtnClick);
    connect(up, &QPushButton::clicked, this, [this] { movePosition(-1); });
    connect(down, &QPushButton::clicked, this, [this] { movePosition(1); });
    // Only currentRowChanged drives the edit boxes; a multi-row selection is used only by the
    // delete button.
    PosListView = listView(page, "PosListView", positions_, true);
    connect(PosListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showPosition(); });
    // Same toggle rule as the document list. Sorting rewrites the order of positions in the stored
    // document, using the decimal separator for number columns.
    connect(PosListView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        posSortAscending_ = column == posSortColumn_ ? !posSortAscending_ : true;
        posSortColumn_ = column;
        changeDocument([&](sales::Document &d) {
            sales::sortPositions(d, column, posSortAscending_, ws_.format.decimalSeparator);
            return true;
        });
    });
    left->addWidget(PosListView);
    layout->addLayout(left, 3);

    auto *form = new QFormLayout;
    using F = sales::PositionField;
    form->addRow(tr_(QStringLiteral("Menge")), positionEdit(page, F::Quantity, "MengeEd"));
    form->addRow(tr_(QStringLiteral("Einheit")), positionEdit(page, F::Unit, "EinheitEd"));
    form->addRow(tr_(QStringLiteral("ArtNr")), positionEdit(page, F::ArticleNumber, "ArtNrEd"));
    form->addRow(tr_(QStringLiteral("MWST")), positionEdit(page, F::VatRate, "MwstEd"));
    form->addRow(tr_(QStringLiteral("Bezeichnung")), positionEdit(page, F::Description, "BezeichnungEd"));
    form->addRow(tr_(QStringLiteral("Preis")), positionEdit(page, F::Price, "PreisEd"));
    // Kept as a member so other code can reach the net price box directly.
    PreisNettoEd = positionEdit(page, F::NetPrice, "PreisNettoEd");
    form->addRow(tr_(QStringLiteral("Preis Netto")), PreisNettoEd);
    layout->addLayout(form, 1);
    return page;
}

QWidget *TRechnungsForm::buildBookOutPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    QPushButton *plain = button(page, "AusbuchenBtn", QStringLiteral("Aus Morvane ausbuchen"));
    QPushButton *sale = button(page, "VerkaufAusbuchenBtn", QStringLiteral("Aus Morvane als Verkauf ausbuchen"));
    row->addWidget(plain);
    row->addWidget(sale);
    row->addStretch();
    layout->addLayout(row);
    AusbuchenMemo = new QPlainTextEdit(page);
    AusbuchenMemo->setObjectName(QStringLiteral("AusbuchenMemo"));
    AusbuchenMemo->setReadOnly(true);
    layout->addWidget(AusbuchenMemo);
    connect(plain, &QPushButton::clicked, this, [this] { bookOut(false); });
    connect(sale, &QPushButton::clicked, this, [this] { bookOut(true); });
    return page;
}

// Same field editing as positions, but for the local article list. The article is turned into a
// Position, the field is set, and the result is turned back with localArticleOf, so both lists
// share one parser.
QLineEdit *TRechnungsForm::articleEdit(QWidget *parent, sales::PositionField field, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(160);
    articleEdits_.emplace_back(edit, field);
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString &text) {
        // The row is read before change(), because the refill inside change() may move the current
        // index.
        const int row = ArtListView->currentIndex().row();
        typing_ = edit;
        // The scope guard clears typing_ on every way out of the handler, including the lambda's
        // early false returns.
        const QScopeGuard done([this] { typing_ = nullptr; });
        change([&](sales::DocumentFile &f) {
            // The file may have been reloaded with fewer articles since the row was read.
            if (row < 0 || std::size_t(row) >= f.articles.size())
                return false;
            sales::Position p = sales::positionOf(f.articles[std::size_t(row)]);
            if (!sales::setPositionField(p, field, text, ws_.format.decimalSeparator))
                return false;
            f.articles[std::size_t(row)] = sales::localArticleOf(p);
            return true;
        });
    });
    return edit;
}

QWidget *TRechnungsForm::buildArticlesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    QPushButton *neu = button(page, "ArtNeuBtn", QStringLiteral("&Neu"));
    QPushButton *loeschen = button(page, "ArtLoeschenBtn", QStringLiteral("&Löschen"));
    ArtSuchEd = new QLineEdit(page);
    ArtSuchEd->setObjectName(QStringLiteral("ArtSuchEd"));
    QPushButton *suchen = button(page, "ArtSuchenBtn", QStringLiteral("Suchen"));
    row->addWidget(neu);
    row->addWidget(loeschen);
    row->addWidget(ArtSuchEd);
    row->addWidget(suchen);
    row->addStretch();
    left->addLayout(row);
    // Matching articles are moved to the front of the saved list. Row 0 is selected only when at
    // least one matched and the change went through.
    connect(suchen, &QPushButton::clicked, this, [this] {
        const QString text = ArtSuchEd->text();
        if (change([&](sales::DocumentFile &f) {
                return sales::bringLocalMatchesToFront(f, text, ws_.format.decimalSeparator) > 0;
            }))
            ArtListView->selectRow(0);
    });
    connect(neu, &QPushButton::clicked, this, &TRechnungsForm::ArtNeuBtnClick);
    connect(loeschen, &QPushButton::clicked, this, &TRechnungsForm::ArtLoeschenBtnClick);
    ArtListView = listView(page, "ArtListView", localArticles_, true);
    connect(ArtListView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showLocalArticle(); });
    connect(ArtListView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        artSortAscending_ = column == artSortColumn_ ? !artSortAscending_ : true;
        artSortColumn_ = column;
        change([&](sales::DocumentFile &f) {
            sales::sortLocalArticles(f, column, artSortAscending_, ws_.format.decimalSeparator);
            return true;
        });
    });
    left->addWidget(ArtListView);
    layout->addLayout(left, 3);
    auto *form = new QFormLayout;
    using F = sales::PositionField;
    form->addRow(tr_(QStringLiteral("Einheit")), articleEdit(page, F::Unit, "AEinheitEd"));
    form->addRow(tr_(QStringLiteral("ArtNr")), articleEdit(page, F::ArticleNumber, "AArtNrEd"));
    form->addRow(tr_(QStringLiteral("MWST")), articleEdit(page, F::VatRate, "AMwstEd"));
    form->addRow(tr_(QStringLiteral("Bezeichnung")), articleEdit(page, F::Description, "ABezeichnungEd"));
    form->addRow(tr_(QStringLiteral("Preis")), articleEdit(page, F::Price, "APreisEd"));
    form->addRow(tr_(QStringLiteral("Preis Netto")), articleEdit(page, F::NetPrice, "APreisNettoEd"));
    layout->addLayout(form, 1);
    return page;
}

QWidget *TRechnungsForm::buildModulesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QHBoxLayout(page);
    TextbausteinList = new QListView(page);
    TextbausteinList->setObjectName(QStringLiteral("TextbausteinList"));
    TextbausteinList->setModel(modules_);
    TextbausteinList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TextbausteinList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click opens the same edit dialog as the button, for the current row.
    connect(TextbausteinList, &QListView::doubleClicked, this, &TRechnungsForm::TbBearbeitenBtnClick);
    layout->addWidget(TextbausteinList, 1);
    auto *buttons = new QVBoxLayout;
    QPushButton *neu = button(page, "TbNeuBtn", QStringLiteral("Neuer Textbaustein..."));
    QPushButton *edit = button(page, "TbBearbeitenBtn", QStringLiteral("Bearbeiten..."));
    QPushButton *del = button(page, "TbLoeschenBtn", QString::fromUtf8("Löschen"));
    for (QPushButton *b : {neu, edit, del})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(neu, &QPushButton::clicked, this, &TRechnungsForm::TbNeuBtnClick);
    connect(edit, &QPushButton::clicked, this, &TRechnungsForm::TbBearbeitenBtnClick);
    connect(del, &QPushButton::clicked, this, &TRechnungsForm::TbLoeschenBtnClick);
    return page;
}

// The first show loads the store and fills all views. Later shows only restart the reload timer.
void TRechnungsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!showfirst_) {
        showfirst_ = true;
        store_->load();
        refill();
    }
    Timer1.start();
}

// Opens the dialog modally with positions taken over from elsewhere. It loads the store first if
// no show has done so, and sets showfirst_ so showEvent does not load again. takeOverPositions
// reports the document it filled; when there is one, tab 2 (positions) is opened.
void TRechnungsForm::takeOver(std::vector<sales::Position> positions)
{
    if (!showfirst_) {
        showfirst_ = true;
        store_->load();
    }
    int index = -1;
    sales::takeOverPositions(*store_, ws_.clock.now(), std::move(positions), &index);
    refill();
    selectDocument(index);
    if (index >= 0)
        PageControl2->setCurrentIndex(2);
    exec();
}

// No reload during a change, whose store call must not be disturbed; otherwise a reload happens
// only when the store reports that the file must be read again.
void TRechnungsForm::Timer1Timer()
{
    if (inCH_ || !store_->shouldReload())
        return;
    store_->load();
    refill();
}

// A document counts as selected only when the current row is also selected. A current row left
// without selection, for example after a ctrl-click, gives -1, as does a row beyond the file.
int TRechnungsForm::selectedDocument() const
{
    const QModelIndex current = ListView1->currentIndex();
    if (!current.isValid() || !ListView1->selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    return sales::hasDocument(store_->file(), current.row()) ? current.row() : -1;
}

// An index out of range clears selection and current row. showDocument() is called directly
// because the selection signals do not fire when the same row is chosen again.
void TRechnungsForm::selectDocument(int index)
{
    if (index < 0 || index >= documents_->rowCount()) {
        ListView1->clearSelection();
        ListView1->setCurrentIndex({});
        showDocument();
        return;
    }
    ListView1->setCurrentIndex(documents_->index(index, 0));
    ListView1->selectionModel()->select(documents_->index(index, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(documents_->index(index, 0));
    showDocument();
}

// Unlike documents, a position needs only a current row, not a selected one.
int TRechnungsForm::selectedPosition() const
{
    const QModelIndex current = PosListView->currentIndex();
    return current.isValid() && current.row() < positions_->rowCount() ? current.row() : -1;
}

// A nested call while inCH_ is set does nothing and returns false. refill() runs even when nothing
// was saved, so the views always match the store afterwards. Only a saved change returns true.
bool TRechnungsForm::change(const Apply &apply)
{
    if (inCH_)
        return false;
    inCH_ = true;
    const auto result = store_->change(apply);
    inCH_ = false;
    refill();
    return result == sales::DocumentStore::Change::Saved;
}

// Number and date are captured before change(), because the store may reload the file inside it.
// findDocument uses them with the index hint to find the same document again, and the lambda fails
// when it is gone.
bool TRechnungsForm::changeDocument(const std::function<bool(sales::Document &)> &apply)
{
    const int hint = selectedDocument();
    if (hint < 0)
        return false;
    const sales::Document &chosen = store_->file().documents[std::size_t(hint)];
    const QString number = chosen.number;
    const double date = chosen.date;
    return change([&](sales::DocumentFile &f) {
        const int at = sales::findDocument(f, hint, number, date);
        return at >= 0 && apply(f.documents[std::size_t(at)]);
    });
}

// The position index is checked again inside the lambda, because the reloaded document may have
// fewer positions.
bool TRechnungsForm::changePosition(const std::function<bool(sales::Position &)> &apply)
{
    const int position = selectedPosition();
    if (position < 0)
        return false;
    return changeDocument([&](sales::Document &d) {
        return std::size_t(position) < d.positions.size() && apply(d.positions[std::size_t(position)]);
    });
}

// Redraws every model from the file while inCH_ is set, then restores current rows by index. The
// document is found again by selectedNumber_ and selectedDate_. Failing that, the old row is kept,
// clamped to the last row. For example, row 4 of a file reloaded with 3 documents becomes row 2;
// an empty list gives -1 and clears the selection.
void TRechnungsForm::refill()
{
    const bool was = inCH_;
    inCH_ = true;
    const int document = ListView1->currentIndex().row();
    const int position = PosListView->currentIndex().row();
    const int article = ArtListView->currentIndex().row();
    const QModelIndex moduleIndex = TextbausteinList->currentIndex();
    const int module = moduleIndex.isValid() ? moduleIndex.row() : -1;
    const sales::DocumentFile &f = store_->file();
    documents_->show(&f, ws_.format.shortDateFormat);
    layoutSettings_->show(f.settings);
    einvoiceSettings_->show(f.seller);
    localArticles_->show(&f.articles, ws_.format.decimalSeparator);
    QStringList names;
    for (const sales::TextModule &m : f.modules)
        names.append(m.name);
    // Setting the list resets the view's current row, so it is done only when the names differ.
    if (modules_->stringList() != names)
        modules_->setStringList(names);
    if (module >= 0 && module < names.size())
        TextbausteinList->setCurrentIndex(modules_->index(module));
    if (document >= 0) {
        const int rows = documents_->rowCount();
        const int found = sales::findDocument(f, document, selectedNumber_, selectedDate_);
        selectDocument(found >= 0 ? found : document < rows ? document : rows - 1);
    } else {
        showDocument();
    }
    if (position >= 0 && position < positions_->rowCount()) {
        PosListView->setCurrentIndex(positions_->index(position, 0));
        PosListView->selectRow(position);
    }
    if (article >= 0 && article < localArticles_->rowCount())
        ArtListView->selectRow(article);
    showLocalArticle();
    // The previous flag is restored rather than cleared, because refill() can run inside another
    // guarded section.
    inCH_ = was;
}

// While the details are hidden, the splitter has no lower size, so the remembered height is
// returned.
int TRechnungsForm::detailHeight() const
{
    return PageControl2->isHidden() ? detailHeight_ : Splitter1->sizes().value(1);
}

void TRechnungsForm::setDetailHeight(int height)
{
    detailHeight_ = std::max(0, height);
    if (!PageControl2->isHidden())
        applyDetailHeight();
}

// A height of 0 means nothing is remembered, and the splitter keeps its own sizes. Otherwise the
// list gets the rest, at least 1. For example, a 600 high splitter with a 5 wide handle and a
// height of 250 gives {345, 250}.
void TRechnungsForm::applyDetailHeight()
{
    if (detailHeight_ <= 0)
        return;
    const int room = Splitter1->height() - Splitter1->handleWidth();
    Splitter1->setSizes({std::max(1, room - detailHeight_), detailHeight_});
}

// Restores the remembered detail height and saves it again when the dialog finishes.
void TRechnungsForm::keepWindowState()
{
    const QVariantMap kept = WindowStateStorage::restore(this);
    setDetailHeight(kept.value(QStringLiteral("DetailHeight")).toInt());
    connect(this, &QDialog::finished, this, [this] {
        WindowStateStorage::save(this, {{QStringLiteral("DetailHeight"), detailHeight()}});
    });
}

// Fills the detail tabs for the selected document, or hides them and empties the positions when
// none is selected. The fields are set under inCH_, so their change signals do not write back.
// Number and date are kept in selectedNumber_ and selectedDate_ so refill() can find this document
// after a reload.
void TRechnungsForm::showDocument()
{
    const int index = selectedDocument();
    // The detail tabs open with the height they had when they closed.
    if (index < 0 && !PageControl2->isHidden())
        detailHeight_ = Splitter1->sizes().value(1);
    const bool opening = index >= 0 && PageControl2->isHidden();
    PageControl2->setVisible(index >= 0);
    if (opening)
        applyDetailHeight();
    Ausgabe->refresh();
    if (index < 0) {
        positions_->show(nullptr, ws_.format.decimalSeparator, {});
        return;
    }
    const bool was = inCH_;
    inCH_ = true;
    const sales::Document &d = store_->file().documents[std::size_t(index)];
    selectedNumber_ = d.number;
    selectedDate_ = d.date;
    for (const auto &[edit, column] : documentEdits_)
        if (edit != typing_)
            setIfDifferent(edit, *sales::documentTextField(const_cast<sales::Document &>(d), column));
    const QDateTime at = sales::fromDayNumber(d.date);
    if (DatumEd->dateTime() != at)
        DatumEd->setDateTime(at);
    // The paid box does not set typing_, so the focus is what protects a date still being typed.
    if (!BezahltEd->hasFocus())
        setIfDifferent(BezahltEd, sales::dayText(d.paidDate, ws_.format.shortDateFormat));
    einvoiceFields_->show(d.einvoice);
    const QString text = sales::shownText(d.text);
    if (RechnungsTextMemo->toPlainText() != text)
        RechnungsTextMemo->setPlainText(text);
    // The position list gets as many value columns as the widest articleRow. For example,
    // positions with 3 and 5 values give 5 columns. Titles beyond the known list titles stay
    // empty.
    int values = 0;
    for (const sales::Position &p : d.positions)
        values = std::max(values, int(p.articleRow.size()));
    QStringList titles;
    const auto &listTitles = articles::listColumnTitles();
    for (int k = 0; k < values; ++k)
        titles.append(std::size_t(k) < listTitles.size() ? tr_(listTitles[std::size_t(k)]) : QString());
    // The current position row is kept across the model refill, if it still exists.
    const int position = PosListView->currentIndex().row();
    positions_->show(&d, ws_.format.decimalSeparator, titles);
    if (position >= 0 && position < positions_->rowCount())
        PosListView->setCurrentIndex(positions_->index(position, 0));
    showPosition();
    inCH_ = was;
}

// Without a position the boxes are disabled and emptied. Otherwise each is filled from the
// position, except the box being typed in.
void TRechnungsForm::showPosition()
{
    const int document = selectedDocument();
    const int position = selectedPosition();
    const bool has = document >= 0 && position >= 0;
    for (const auto &[edit, field] : positionEdits_) {
        edit->setEnabled(has);
        if (!has) {
            setIfDifferent(edit, {});
            continue;
        }
        const sales::Position &p = store_->file().documents[std::size_t(document)].positions[std::size_t(position)];
        if (edit != typing_)
            setIfDifferent(edit, sales::positionFieldText(p, field, ws_.format.decimalSeparator));
    }
}

// The box being typed in is skipped only while an article exists. When the row is gone, that box
// is cleared like the others.
void TRechnungsForm::showLocalArticle()
{
    const int row = ArtListView->currentIndex().row();
    const auto &list = store_->file().articles;
    const bool has = row >= 0 && std::size_t(row) < list.size();
    for (const auto &[edit, field] : articleEdits_) {
        edit->setEnabled(has);
        if (edit == typing_ && has)
            continue;
        if (!has) {
            setIfDifferent(edit, {});
            continue;
        }
        setIfDifferent(edit, sales::positionFieldText(sales::positionOf(list[std::size_t(row)]), field,
                                                      ws_.format.decimalSeparator));
    }
}

// Returned ascending, so the delete loops can erase from the end without shifting the indices
// still to be erased.
std::vector<int> TRechnungsForm::markedRows(QTableView *view) const
{
    std::vector<int> rows;
    for (const QModelIndex &i : view->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Only Yes confirms; No and Cancel both refuse.
bool TRechnungsForm::confirm(const QString &question)
{
    const base::Message m{0, tr_(question), tr_(QString::fromUtf8("Löschen")), base::Icon::Question};
    return ws_.prompter->ask(m, base::Buttons::YesNoCancel) == base::Answer::Yes;
}

// made is set inside the lambda. The new document is selected only when the change was saved.
void TRechnungsForm::NeuBtnClick()
{
    int made = -1;
    if (change([&](sales::DocumentFile &f) {
            sales::appendNewDocument(f, ws_.clock.now());
            made = int(f.documents.size()) - 1;
            return true;
        }))
        selectDocument(made);
}

// The copy is appended at the end. The source is found again by number and date in case the file
// was reloaded.
void TRechnungsForm::NeuAusBestBtnClick()
{
    const int source = selectedDocument();
    if (source < 0)
        return;
    const sales::Document &chosen = store_->file().documents[std::size_t(source)];
    const QString number = chosen.number;
    const double date = chosen.date;
    int made = -1;
    if (change([&](sales::DocumentFile &f) {
            const int at = sales::findDocument(f, source, number, date);
            if (at < 0)
                return false;
            sales::appendCopyOf(f, at, ws_.clock.now());
            made = int(f.documents.size()) - 1;
            return true;
        }))
        selectDocument(made);
}

// Number and date of every marked row are taken before the question, because events run during the
// modal prompt and Timer1 may reload the file. Deleting from the last marked row down keeps the
// lower index hints valid for findDocument.
void TRechnungsForm::LoeschenBtnClick()
{
    const std::vector<int> rows = markedRows(ListView1);
    if (rows.empty())
        return;
    // The documents as they were marked; the question comes before the change.
    std::vector<std::pair<QString, double>> marked;
    for (int r : rows)
        marked.emplace_back(store_->file().documents[std::size_t(r)].number,
                            store_->file().documents[std::size_t(r)].date);
    if (ws_.ask(131, base::Buttons::YesNoCancel, base::Icon::Question, ws_.translator.message(132))
        != base::Answer::Yes)
        return;
    change([&](sales::DocumentFile &f) {
        bool any = false;
        for (std::size_t i = marked.size(); i-- > 0;) {
            const int at = sales::findDocument(f, rows[i], marked[i].first, marked[i].second);
            if (at >= 0) {
                f.documents.erase(f.documents.begin() + at);
                any = true;
            }
        }
        return any;
    });
}

// An empty search does nothing. Matches are moved to the front and saved, and the first one is
// selected.
void TRechnungsForm::SuchenBtnClick()
{
    const QString text = SuchEd->text();
    if (text.isEmpty())
        return;
    if (change([&](sales::DocumentFile &f) {
            return sales::bringMatchesToFront(f, text, ws_.format.shortDateFormat) > 0;
        }))
        selectDocument(0);
}

// The document is found again after any reload. When sales::moveDocument reports no move, nothing
// is saved and nothing is reselected; otherwise the selection follows it to at + step.
void TRechnungsForm::moveDocument(int step)
{
    const int index = selectedDocument();
    if (index < 0)
        return;
    const sales::Document &chosen = store_->file().documents[std::size_t(index)];
    const QString number = chosen.number;
    const double date = chosen.date;
    int moved = -1;
    if (change([&](sales::DocumentFile &f) {
            const int at = sales::findDocument(f, index, number, date);
            if (at < 0 || !sales::moveDocument(f, at, step))
                return false;
            moved = at + step;
            return true;
        }))
        selectDocument(moved);
}

// Appends an empty position to the selected document and makes it the current row.
void TRechnungsForm::PosNeuBtnClick()
{
    int made = -1;
    if (changeDocument([&](sales::Document &d) {
            d.positions.emplace_back();
            made = int(d.positions.size()) - 1;
            return true;
        }))
        PosListView->selectRow(made);
}

// Rows are erased from the highest index down. Rows beyond the document are skipped.
void TRechnungsForm::PosLoeschenBtnClick()
{
    const std::vector<int> rows = markedRows(PosListView);
    if (rows.empty() || !confirm(QStringLiteral("Wollen Sie die markierten Positionen wirklich löschen?")))
        return;
    changeDocument([&](sales::Document &d) {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (std::size_t(*it) < d.positions.size())
                d.positions.erase(d.positions.begin() + *it);
        return true;
    });
}

// The chooser works on a copy of the article list, so the chosen index still fits if the store
// reloads while the modal chooser is open.
void TRechnungsForm::PosNeuLokalBtnClick()
{
    if (selectedDocument() < 0)
        return;
    const std::vector<sales::LocalArticle> local = store_->file().articles;
    const auto chosen = ArtikelAuswahl->chooseLocal(local);
    if (!chosen || *chosen < 0)
        return;
    const sales::Position p = sales::positionOf(local[std::size_t(*chosen)]);
    int made = -1;
    if (changeDocument([&](sales::Document &d) {
            d.positions.push_back(p);
            made = int(d.positions.size()) - 1;
            return true;
        }))
        PosListView->selectRow(made);
}

// The chooser may update the flags copy. Those flags are written into the file together with the
// new position, in the same change.
void TRechnungsForm::PosNeuMorvaneBtnClick()
{
    if (selectedDocument() < 0)
        return;
    articles::SharedAccess::IstDBAktuell(ws_);
    std::array<bool, sales::kColumnFlagCount> flags = store_->file().columnFlags;
    const auto chosen = ArtikelAuswahl->chooseArticle(flags);
    if (!chosen || *chosen < 0 || std::size_t(*chosen) >= ws_.articles.size())
        return;
    // The position takes the article as it was chosen, at once.
    const sales::Position p = sales::positionFromArticle(
        ws_.articles[std::size_t(*chosen)], ws_.translator.message(130), ws_.format.decimalSeparator, flags,
        ArtikelAuswahl->withCaptions() ? ArtikelAuswahl->columnCaptions() : QStringList());
    int made = -1;
    const int hint = selectedDocument();
    const QString number = store_->file().documents[std::size_t(hint)].number;
    const double date = store_->file().documents[std::size_t(hint)].date;
    if (change([&](sales::DocumentFile &f) {
            f.columnFlags = flags;
            const int at = sales::findDocument(f, hint, number, date);
            if (at < 0)
                return false;
            f.documents[std::size_t(at)].positions.push_back(p);
            made = int(f.documents[std::size_t(at)].positions.size()) - 1;
            return true;
        }))
        PosListView->selectRow(made);
}

// Copies the current position into the local article list, selects it there and confirms with a
// message.
void TRechnungsForm::PosSpeichernAlsArtikelBtnClick()
{
    const int document = selectedDocument();
    const int position = selectedPosition();
    if (document < 0 || position < 0)
        return;
    const sales::LocalArticle a =
        sales::localArticleOf(store_->file().documents[std::size_t(document)].positions[std::size_t(position)]);
    int made = -1;
    if (!change([&](sales::DocumentFile &f) {
            f.articles.push_back(a);
            made = int(f.articles.size()) - 1;
            return true;
        }))
        return;
    ArtListView->selectRow(made);
    ws_.inform(134, base::Icon::Information, ws_.translator.message(135));
}

// The selection follows the position to position + step only when sales::movePosition reports a
// move.
void TRechnungsForm::movePosition(int step)
{
    const int position = selectedPosition();
    if (position < 0)
        return;
    if (changeDocument([&](sales::Document &d) { return sales::movePosition(d, position, step); }))
        PosListView->selectRow(position + step);
}

// The customer is read into a scratch document. Only billing address, telephone, fax and email are
// copied over; number, date, delivery address and positions stay as they are.
void TRechnungsForm::KundeUebernehmenBtnClick()
{
    if (selectedDocument() < 0 || !hooks_.pickCustomer)
        return;
    const dbase::Table *customers = hooks_.pickCustomer();
    if (!customers)
        return;
    sales::Document taken;
    sales::takeOverCustomer(taken, *customers, ws_.translator);
    changeDocument([&](sales::Document &d) {
        d.billing = taken.billing;
        d.telephone = taken.telephone;
        d.fax = taken.fax;
        d.email = taken.email;
        return true;
    });
}

// Without a valid module in the combo, a message asks for one. insertModule returns the new text
// and caret. The caret is clamped to the memo length after the refill, because the storedText and
// shownText conversion may change the length.
void TRechnungsForm::TextbausteinEinfuegenBtnClick()
{
    const int module = TextbausteinCombo->currentIndex();
    if (module < 0 || std::size_t(module) >= store_->file().modules.size()) {
        ws_.prompter->inform({0, tr_(QString::fromUtf8("Bitte wählen Sie zuerst einen Textbaustein aus.")),
                              tr_(QStringLiteral("Textbaustein")), base::Icon::Error});
        return;
    }
    if (selectedDocument() < 0)
        return;
    const QString moduleText = sales::shownText(store_->file().modules[std::size_t(module)].text);
    const auto [text, caret] =
        sales::insertModule(RechnungsTextMemo->toPlainText(), RechnungsTextMemo->textCursor().position(), moduleText);
    changeDocument([&, text = text](sales::Document &d) {
        d.text = sales::storedText(text);
        return true;
    });
    QTextCursor cursor = RechnungsTextMemo->textCursor();
    cursor.setPosition(std::min(caret, int(RechnungsTextMemo->toPlainText().size())));
    RechnungsTextMemo->setTextCursor(cursor);
}

// The document is copied before booking, so a reload during the hooks cannot invalidate it. The
// optional request hook fills the request; the button sets only asSale. Each result becomes one
// line in the memo, and afterBooking runs last.
void TRechnungsForm::bookOut(bool asSale)
{
    const int index = selectedDocument();
    if (index < 0 || !hooks_.session)
        return;
    const sales::Document document = store_->file().documents[std::size_t(index)];
    sales::BookOutRequest request = hooks_.bookOutRequest ? hooks_.bookOutRequest() : sales::BookOutRequest();
    request.asSale = asSale;
    const auto results = sales::bookOutDocument(ws_, *hooks_.session, document, request);
    QStringList lines;
    for (std::size_t i = 0; i < results.size(); ++i)
        lines.append(sales::describeBooking(ws_, document, int(i), results[i]));
    AusbuchenMemo->setPlainText(lines.join(u'\n'));
    if (hooks_.afterBooking)
        hooks_.afterBooking();
}

// Appends an empty local article and selects it when the change was saved.
void TRechnungsForm::ArtNeuBtnClick()
{
    int made = -1;
    if (change([&](sales::DocumentFile &f) {
            f.articles.emplace_back();
            made = int(f.articles.size()) - 1;
            return true;
        }))
        ArtListView->selectRow(made);
}

// Same erase-from-the-end rule as for positions.
void TRechnungsForm::ArtLoeschenBtnClick()
{
    const std::vector<int> rows = markedRows(ArtListView);
    if (rows.empty() || !confirm(QStringLiteral("Wollen Sie die markierten Artikel wirklich löschen?")))
        return;
    change([&](sales::DocumentFile &f) {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (std::size_t(*it) < f.articles.size())
                f.articles.erase(f.articles.begin() + *it);
        return true;
    });
}

namespace {

// "Textbaustein bearbeiten".
std::optional<sales::TextModule> editModule(QWidget *parent, i18n::Translator &t, const sales::TextModule &module)
{
    // Modal dialog on the stack. Cancel gives nullopt. On OK the name is taken as typed and the
    // text goes through storedText.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TextbausteinForm"));
    dialog.setWindowTitle(t.translate(QStringLiteral("Textbaustein bearbeiten")));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(t.translate(QStringLiteral("Bezeichnung:")), &dialog));
    auto *name = new QLineEdit(module.name, &dialog);
    name->setObjectName(QStringLiteral("BezeichnungEd"));
    layout->addWidget(name);
    layout->addWidget(new QLabel(t.translate(QStringLiteral("Textbaustein:")), &dialog));
    auto *text = new QPlainTextEdit(sales::shownText(module.text), &dialog);
    text->setObjectName(QStringLiteral("TextbausteinMemo"));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(t.translate(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(t.translate(QStringLiteral("Abbrechen")));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return sales::TextModule{name->text(), sales::storedText(text->toPlainText())};
}

}  // namespace

// A new module is edited from empty and appended only when the dialog was accepted.
void TRechnungsForm::TbNeuBtnClick()
{
    const auto module = editModule(this, ws_.translator, {});
    if (module)
        change([&](sales::DocumentFile &f) {
            f.modules.push_back(*module);
            return true;
        });
}

// The module is kept by value before the modal dialog, because the list may change while it is
// open.
void TRechnungsForm::TbBearbeitenBtnClick()
{
    const int row = TextbausteinList->currentIndex().row();
    if (row < 0 || std::size_t(row) >= store_->file().modules.size())
        return;
    const sales::TextModule before = store_->file().modules[std::size_t(row)];
    const auto module = editModule(this, ws_.translator, before);
    if (module)
        change([&](sales::DocumentFile &f) {
            // Found again by its content: another workstation may have changed the list.
            const auto it = std::find(f.modules.begin(), f.modules.end(), before);
            if (it == f.modules.end())
                return false;
            *it = *module;
            return true;
        });
}

// Marked modules are copied by value and removed by content. Marking two equal modules removes two
// matching entries.
void TRechnungsForm::TbLoeschenBtnClick()
{
    std::vector<sales::TextModule> marked;
    for (const QModelIndex &i : TextbausteinList->selectionModel()->selectedRows())
        if (std::size_t(i.row()) < store_->file().modules.size())
            marked.push_back(store_->file().modules[std::size_t(i.row())]);
    if (marked.empty() || !confirm(QStringLiteral("Wollen Sie die markierten Textbausteine wirklich löschen?")))
        return;
    change([&](sales::DocumentFile &f) {
        for (const sales::TextModule &m : marked)
            if (const auto it = std::find(f.modules.begin(), f.modules.end(), m); it != f.modules.end())
                f.modules.erase(it);
        return true;
    });
}

// The whole-list action passes no rows; a marked export with nothing marked does nothing. Without
// a given path, a save dialog asks for one, and cancelling it does nothing. The CSV is written
// through AtomicFile; on failure the path and error are shown.
void TRechnungsForm::exportCsv(bool markedOnly, const QString &given)
{
    const std::vector<int> rows = markedOnly ? markedRows(ListView1) : std::vector<int>();
    if (markedOnly && rows.empty())
        return;
    QString path = given;
    if (path.isEmpty())
        path = QFileDialog::getSaveFileName(this, tr_(QStringLiteral("Als CSV Datei exportieren...")), {},
                                            QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    const auto written = base::AtomicFile::write(path, sales::documentsCsv(store_->file(), rows,
                                                                            ws_.format.shortDateFormat));
    if (!written)
        ws_.prompter->inform({0, path + u'\n' + written.error, tr_(QStringLiteral("Fehler")), base::Icon::Error});
}

}  // namespace morvane::ui
