/*
 * Builds the article edit dialog: two tabs of caption, control and button rows, a barcode menu,
 * and the buttons that end it with distinct result codes. Each row's widgets are recorded in
 * fieldWidgets_ under the same caption strings that hideableFields returns, so setHiddenFields and
 * setPurchasePriceVisible can show or hide whole rows. setArticle fills the controls from an
 * Article, reading numbers with the workspace's format settings, and article() builds an Article
 * back, formatting quantities and prices with the decimals given to setQuantityDecimals and
 * setPriceDecimals. setLists should run before setArticle, because non-editable combos can only
 * select texts already in their list; done() maps closing the window to Abbrechen and, on OK,
 * offers to correct combo texts that differ from a list entry only in case.
 */
#include "ui/articles/neuer_artikel_form.h"

#include "core/articles/article_editing.h"
#include "core/articles/article_links.h"
#include "core/base/decimal.h"
#include "ui/articles/article_value_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace morvane::ui {

using namespace articles;

namespace {

// Returns the same pointer, so a widget can be created, named and stored in one expression.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit *lineEdit(const char *name)
{
    return named(new QLineEdit, name);
}

// Tab moves focus instead of inserting a tab character; the height is fixed to the given number of
// text lines plus 12 pixels, e.g. a 15 pixel line height and 2 lines give 42.
QPlainTextEdit *memo(const char *name, int lines = 3)
{
    auto *m = named(new QPlainTextEdit, name);
    m->setTabChangesFocus(true);
    m->setFixedHeight(m->fontMetrics().height() * lines + 12);
    return m;
}

// The combo accepts free text, but NoInsert keeps typed text out of the item list, so its items
// change only through setLists.
QComboBox *dropDown(const char *name)
{
    auto *c = named(new QComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// The range is symmetric around zero; the two decimals hold until setQuantityDecimals or
// setPriceDecimals changes them, and no thousands separator is shown or typed.
QDoubleSpinBox *spin(const char *name, double maximum)
{
    auto *s = named(new QDoubleSpinBox, name);
    s->setRange(-maximum, maximum);
    s->setDecimals(2);
    s->setGroupSeparatorShown(false);
    return s;
}

// A caption that wraps only beyond a width, and asks for the room its
// lines need at that width: a translated caption longer than the German one
// gets a second line instead of being cut.
class WrappingCaption final : public QLabel {
public:
    explicit WrappingCaption(const QString &text) : QLabel(text) { setWordWrap(true); }

    QSize minimumSizeHint() const override
    {
        // The width is the caption's single-line width plus margins and 2 pixels, capped at 170: a
        // 120 pixel caption with no margin asks for 122 and one line, a 400 pixel caption asks for
        // 170 and the height of its wrapped lines.
        const int width = std::min(kWrapWidth, fontMetrics().horizontalAdvance(text()) + 2 * margin() + 2);
        return {width, heightForWidth(width)};
    }
    // Using the minimum as the preferred size stops the layout from giving the caption more than
    // the capped width.
    QSize sizeHint() const override { return minimumSizeHint(); }

private:
    static constexpr int kWrapWidth = 170;
};

// Where a row's buttons go: beside its control, or in a column beside it
// (a tall control with several buttons), or under it (a long button).
enum class Extras { Beside, Stacked, Below };

// A grid of label, control and optional buttons; every row can be hidden.
class Rows {
public:
    explicit Rows(QGridLayout *grid) : grid_(grid) {}

    // Returns the label, the control and, when there are buttons, the box holding them, so the
    // caller can hide the whole row; the buttons are children of that box and hide with it. Each
    // call takes the next grid row, so rows appear in call order.
    QList<QWidget *> add(const QString &label, QWidget *control, std::initializer_list<QWidget *> extras = {},
                         Extras placement = Extras::Beside)
    {
        // The long supplier captions wrap instead of widening the window.
        auto *l = new WrappingCaption(label);
        l->setBuddy(control);
        QList<QWidget *> widgets{l, control};
        grid_->addWidget(l, row_, 0, Qt::AlignTop);
        // Without buttons the control goes straight into column 1 and no wrapper box is made.
        if (extras.size() == 0) {
            grid_->addWidget(control, row_, 1);
        } else {
            auto *box = new QWidget;
            // Below needs a vertical box so the buttons go under the control; the other placements
            // use a horizontal one. The cast gives both branches of the conditional one type.
            QBoxLayout *row = placement == Extras::Below ? static_cast<QBoxLayout *>(new QVBoxLayout(box))
                                                         : new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            // Keeps the buttons from squeezing the control below 100 pixels.
            control->setMinimumWidth(100);
            row->addWidget(control, 1);
            QBoxLayout *buttons = row;
            // Stacked puts the buttons in a nested vertical layout to the right of the control,
            // one above the other.
            if (placement == Extras::Stacked) {
                buttons = new QVBoxLayout;
                row->addLayout(buttons);
            }
            for (QWidget *w : extras)
                buttons->addWidget(w, 0, placement == Extras::Below ? Qt::AlignLeft : Qt::Alignment());
            grid_->addWidget(box, row_, 1);
            widgets << box;
        }
        ++row_;
        return widgets;
    }

private:
    QGridLayout *grid_;
    int row_ = 0;
};

QPushButton *pushButton(const QString &caption, const char *name)
{
    return named(new QPushButton(caption), name);
}

// clear() would also wipe the text typed into an editable combo, so it is saved first and put
// back; refreshing a list never changes the shown value.
void setItems(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

}  // namespace

// The list is built once on first call and kept in a function-local static; each entry is also the
// key that govern below uses in fieldWidgets_, so a caption changed in only one place stops hiding
// its row.
const QStringList &TNeuerArtikelForm::hideableFields()
{
    static const QStringList fields = [] {
        QStringList l;
        for (const char *f : {"Artikel", "Artikel Nr.", "Barcode", "Menge", "Chargennr.", "Mindestbestand", "Hersteller",
                              "EK Preis", "VK Preis", "Haltbarkeit", "Lieferanten EMail", "Lieferanten Artikelnr.",
                              "Bestellmenge", "Haltbarkeitsdatum", "Kategorie", "Gewicht", "Lagerplatz", "Freie Spalte 1",
                              "Freie Spalte 2", "Freie Spalte 3", "Freie Spalte 4", "Freie Spalte 5", "Bild", "MwSt. Satz",
                              "Barcode 2", "Bestellte Menge", "Bestellhinweis", "Verpackungshinweis", "Kunde eintragen",
                              "Kundennr. beim Lieferanten", "Lieferzeit in Tagen (Lieferant)", "Preiseinheit",
                              "Seriennummern", "Hintergrundfarbe", "Letzter Benutzer", "Datum letzte Buchung",
                              "Erstellungsdatum", "Link auf Internetseite"})
            l << QString::fromUtf8(f);
        return l;
    }();
    return fields;
}

// The two barcode dialogs are created once here and reused by every FreeBarcodeClick call, from
// the menu or from the button on the barcode row.
TNeuerArtikelForm::TNeuerArtikelForm(app::Workspace &ws, QWidget *parent) : QDialog(parent), ws_(ws)
{
    setObjectName(QStringLiteral("NeuerArtikelForm"));
    setWindowTitle(QStringLiteral("Artikel bearbeiten"));

    auto *layout = new QVBoxLayout(this);
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    QMenu *barcodeMenu = MainMenu1->addMenu(QStringLiteral("Barcode"));
    QAction *free = barcodeMenu->addAction(QStringLiteral("Freien Barcode eintragen..."));
    free->setObjectName(QStringLiteral("FreienBarcodeeintragen1"));
    connect(free, &QAction::triggered, this, [this] { FreeBarcodeClick(false); });
    QAction *prefixed = barcodeMenu->addAction(QStringLiteral("Freien Barcode eintragen, erste Stellen vorgeben..."));
    prefixed->setObjectName(QStringLiteral("FreienBarcodeeintragenersteStellenvorgeben1"));
    connect(prefixed, &QAction::triggered, this, [this] { FreeBarcodeClick(true); });
    // As the layout's menu bar it sits above the tabs, outside the layout's rows.
    layout->setMenuBar(MainMenu1);
    FreierBarcodeForm = new TFreierBarcodeForm(this);
    BarcodeErsteStellenForm = new TBarcodeErsteStellenForm(this);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(basicPage(), QStringLiteral("Grundeinstellungen"));
    PageControl1->addTab(extendedPage(), QStringLiteral("Erweitert"));
    layout->addWidget(PageControl1, 1);

    auto *buttons = new QHBoxLayout;
    OKBtn = pushButton(QStringLiteral("OK"), "OKBtn");
    OKBtn->setDefault(true);
    AbbrechenBtn = pushButton(QStringLiteral("Abbrechen"), "AbbrechenBtn");
    SpeichernUndNeuBtn = pushButton(QStringLiteral("Speichern und neuer Artikel"), "SpeichernUndNeuBtn");
    VorherigerBtn = pushButton(QStringLiteral("Vorheriger Artikel"), "VorherigerBtn");
    NaechsterBtn = pushButton(QString::fromUtf8("Nächster Artikel"), "NaechsterBtn");
    BuchenBtn = pushButton(QStringLiteral("Abgang/Zugang buchen"), "BuchenBtn");
    // The booking button stays hidden until setBookingVisible(true) is called.
    BuchenBtn->setVisible(false);
    FarbeBtn = pushButton(QStringLiteral("Farbe..."), "FarbeBtn");
    for (QPushButton *b : {OKBtn, SpeichernUndNeuBtn, VorherigerBtn, NaechsterBtn, BuchenBtn, AbbrechenBtn, FarbeBtn})
        buttons->addWidget(b);
    connect(FarbeBtn, &QPushButton::clicked, this, &TNeuerArtikelForm::chooseColour);
    // It writes the row colour, so it goes when that field is hidden.
    fieldWidgets_[QStringLiteral("Hintergrundfarbe")] << FarbeBtn;
    layout->addLayout(buttons);
    // Each button ends the dialog through done() with its own result code, which the caller reads
    // as the return value of exec().
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(AbbrechenBtn, &QPushButton::clicked, this, [this] { done(ResultAbbrechen); });
    connect(SpeichernUndNeuBtn, &QPushButton::clicked, this, [this] { done(ResultSpeichernUndNeu); });
    connect(VorherigerBtn, &QPushButton::clicked, this, [this] { done(ResultVorheriger); });
    connect(NaechsterBtn, &QPushButton::clicked, this, [this] { done(ResultNaechster); });
    connect(BuchenBtn, &QPushButton::clicked, this, [this] { done(ResultBuchen); });

    // Every result but Cancel stores the article, and an article needs a name.
    auto nameRule = [this] {
        const bool named = !Edit1->text().isEmpty();
        for (QPushButton *b : {OKBtn, SpeichernUndNeuBtn, VorherigerBtn, NaechsterBtn, BuchenBtn})
            b->setEnabled(named);
    };
    // Edit1 exists only after basicPage has run, so this connection must stay after the tabs are
    // added.
    connect(Edit1, &QLineEdit::textChanged, this, nameRule);
    // Running the rule once at start disables the storing buttons while the name is still empty.
    nameRule();
}

QWidget *TNeuerArtikelForm::basicPage()
{
    auto *page = new QWidget;
    auto *columns = new QHBoxLayout(page);
    auto *leftGrid = new QGridLayout;
    auto *rightGrid = new QGridLayout;
    columns->addLayout(leftGrid, 1);
    columns->addLayout(rightGrid, 1);
    Rows left(leftGrid), right(rightGrid);
    // Appends the row's widgets under one caption; a caption may collect widgets from several
    // calls, as with the expiry date's two rows or the colour's row and FarbeBtn.
    auto govern = [this](const char *field, const QList<QWidget *> &widgets) {
        for (QWidget *w : widgets)
            fieldWidgets_[QString::fromUtf8(field)] << w;
    };

    Edit1 = lineEdit("Edit1");
    govern("Artikel", left.add(QStringLiteral("Artikelbezeichnung:"), Edit1));
    InterneArtikelNummer = memo("InterneArtikelNummer", 2);
    govern("Artikel Nr.", left.add(QStringLiteral("Artikel Nr.:"), InterneArtikelNummer));
    Edit2 = lineEdit("Edit2");
    auto *freeBtn = pushButton(QStringLiteral("Freien Barcode eintragen"), "FreierBarcodeBtn");
    auto *printBtn = pushButton(QStringLiteral("Barcode drucken..."), "BarcodeDruckenBtn");
    connect(freeBtn, &QPushButton::clicked, this, [this] { FreeBarcodeClick(false); });
    // The barcode is read from Edit2 at click time, so an edited but unsaved barcode is printed;
    // without a printBarcode callback nothing happens.
    connect(printBtn, &QPushButton::clicked, this, [this] {
        if (printBarcode)
            printBarcode(Edit2->text());
    });
    govern("Barcode", left.add(QStringLiteral("Barcode:"), Edit2, {freeBtn, printBtn}));
    MengeEd = spin("MengeEd", 1e12);
    govern("Menge", left.add(QStringLiteral("Menge:"), MengeEd));
    MindestMengeED = spin("MindestMengeED", 1e12);
    govern("Mindestbestand", left.add(QStringLiteral("Mindestbestandsmenge:"), MindestMengeED));
    Edit3 = lineEdit("Edit3");
    govern("Chargennr.", left.add(QStringLiteral("Chargennr.:"), Edit3));
    HerstellerEd = dropDown("HerstellerEd");
    govern("Hersteller", left.add(QStringLiteral("Hersteller:"), HerstellerEd));
    EKPreis = spin("EKPreis", 1e12);
    govern("EK Preis", left.add(QStringLiteral("EK Preis:"), EKPreis));
    VKPreis = spin("VKPreis", 1e12);
    govern("VK Preis", left.add(QStringLiteral("VK Preis:"), VKPreis));
    GewichtEd = lineEdit("GewichtEd");
    govern("Gewicht", left.add(QStringLiteral("Gewicht:"), GewichtEd));
    Edit4 = dropDown("Edit4");
    govern("Freie Spalte 1", left.add(QStringLiteral("Freie Spalte 1:"), Edit4));
    Edit5 = dropDown("Edit5");
    govern("Freie Spalte 2", left.add(QStringLiteral("Freie Spalte 2:"), Edit5));
    Edit6 = lineEdit("Edit6");
    govern("Freie Spalte 3", left.add(QStringLiteral("Freie Spalte 3:"), Edit6));
    // VAT allows up to plus or minus 1000 and starts at 19 until setArticle writes the article's
    // rate.
    MwstEd = spin("MwstEd", 1000);
    MwstEd->setValue(19);
    govern("MwSt. Satz", left.add(QStringLiteral("MwSt. Satz in %:"), MwstEd));

    LieferEmail = dropDown("LieferEmail");
    auto *supplierBtn = pushButton(QString::fromUtf8("Lieferant aus Lieferantenverwaltung auswählen..."), "LieferantBtn");
    // Supplier selection is optional; an empty result from chooseSupplier leaves the typed address
    // unchanged.
    connect(supplierBtn, &QPushButton::clicked, this, [this] {
        if (!chooseSupplier)
            return;
        if (const auto chosen = chooseSupplier(LieferEmail->currentText()))
            LieferEmail->setEditText(*chosen);
    });
    govern("Lieferanten EMail",
           right.add(QStringLiteral("Lieferanten Email-Adresse:"), LieferEmail, {supplierBtn}, Extras::Below));
    LieferNummer = memo("LieferNummer", 2);
    govern("Lieferanten Artikelnr.",
           right.add(QStringLiteral("Lieferanten Artikel Nummer (falls abweichend von interner Artikelnummer):"), LieferNummer));
    Bestellmenge = lineEdit("Bestellmenge");
    govern("Bestellmenge", right.add(QStringLiteral("Bestellmenge (ansonsten Mindestbestellmenge - Menge):"), Bestellmenge));
    IDNummer = lineEdit("IDNummer");
    govern("Haltbarkeit", right.add(QStringLiteral("Haltbarkeit in Tagen:"), IDNummer));
    HaltBarEd = lineEdit("HaltBarEd");
    CheckBox1 = named(new QCheckBox(QStringLiteral("Haltbarkeitsdatum aus aktuellem Datum + Haltbarkeit errechnen")),
                      "CheckBox1");
    // The checkbox gets its own row with an empty caption but is governed by the same caption, so
    // hiding the expiry date hides both rows.
    govern("Haltbarkeitsdatum", right.add(QStringLiteral("Haltbarkeitsdatum"), HaltBarEd));
    govern("Haltbarkeitsdatum", right.add(QString(), CheckBox1));
    ComboBox1 = dropDown("ComboBox1");
    govern("Kategorie", right.add(QStringLiteral("Kategorie:"), ComboBox1));
    LagerEd = dropDown("LagerEd");
    govern("Lagerplatz", right.add(QStringLiteral("Lagerplatz:"), LagerEd));
    Edit7 = lineEdit("Edit7");
    govern("Freie Spalte 4", right.add(QStringLiteral("Freie Spalte 4:"), Edit7));
    Edit8 = lineEdit("Edit8");
    govern("Freie Spalte 5", right.add(QStringLiteral("Freie Spalte 5:"), Edit8));
    FileNameEdit1 = memo("FileNameEdit1", 2);
    auto *addPictures = pushButton(QString::fromUtf8("Bilder hinzufügen..."), "BilderHinzufuegenBtn");
    auto *showPictures = pushButton(QStringLiteral("Zeige die Bilder..."), "ZeigeBilderBtn");
    auto *clearPictures = pushButton(QString::fromUtf8("Alle Bilder löschen"), "BilderLoeschenBtn");
    connect(addPictures, &QPushButton::clicked, this, [this] {
        // The chosen paths are appended one per line to the existing list; cancelling returns an
        // empty list and changes nothing.
        const QStringList files = QFileDialog::getOpenFileNames(
            this, ws_.translator.translate(QString::fromUtf8("Bilder hinzufügen...")), QString(),
            ws_.translator.translate(QStringLiteral("Bilder (*.jpg *.jpeg *.png *.bmp)")) + QStringLiteral(";;")
                + ws_.translator.translate(QStringLiteral("Alle Dateien (*)")));
        for (const QString &f : files)
            FileNameEdit1->appendPlainText(f);
    });
    connect(showPictures, &QPushButton::clicked, this, [this] {
        // A temporary Article holding only the picture field lets pictureFiles read the memo text
        // the same way it reads a stored article; each resulting file is opened with the desktop's
        // default program.
        Article shown;
        shown.setField(Bild, FileNameEdit1->toPlainText());
        for (const QString &f : pictureFiles(shown))
            QDesktopServices::openUrl(QUrl::fromLocalFile(f));
    });
    connect(clearPictures, &QPushButton::clicked, FileNameEdit1, &QPlainTextEdit::clear);
    govern("Bild", right.add(QStringLiteral("Bild:"), FileNameEdit1, {addPictures, showPictures, clearPictures},
                             Extras::Stacked));
    // A stretching row after the last one keeps the rows at the top of the page when the tab is
    // taller than its contents.
    leftGrid->setRowStretch(leftGrid->rowCount(), 1);
    rightGrid->setRowStretch(rightGrid->rowCount(), 1);
    return page;
}

QWidget *TNeuerArtikelForm::extendedPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    Rows rows(grid);
    auto govern = [this](const char *field, const QList<QWidget *> &widgets) {
        for (QWidget *w : widgets)
            fieldWidgets_[QString::fromUtf8(field)] << w;
    };
    Edit9 = lineEdit("Edit9");
    auto *print2 = pushButton(QStringLiteral("Barcode drucken..."), "Barcode2DruckenBtn");
    connect(print2, &QPushButton::clicked, this, [this] {
        if (printBarcode)
            printBarcode(Edit9->text());
    });
    govern("Barcode 2", rows.add(QStringLiteral("Barcode 2:"), Edit9, {print2}));
    BestMengeEd = spin("BestMengeEd", 1e12);
    govern("Bestellte Menge", rows.add(QStringLiteral("Bestellte Menge:"), BestMengeEd));
    BestHintEd = dropDown("BestHintEd");
    govern("Bestellhinweis", rows.add(QStringLiteral("Bestellhinweis:"), BestHintEd));
    VerpHintEd = dropDown("VerpHintEd");
    govern("Verpackungshinweis", rows.add(QStringLiteral("Verpackungshinweis:"), VerpHintEd));
    PreisEinheitEd = dropDown("PreisEinheitEd");
    govern("Preiseinheit", rows.add(QStringLiteral("Preiseinheit:"), PreisEinheitEd));
    KundeEintragenCheck = named(new QCheckBox(QStringLiteral("Kunde beim Abbuchen eintragen")), "KundeEintragenCheck");
    govern("Kunde eintragen", rows.add(QString(), KundeEintragenCheck));
    KundennrEd = lineEdit("KundennrEd");
    govern("Kundennr. beim Lieferanten", rows.add(QStringLiteral("Kundennr. beim Lieferanten:"), KundennrEd));
    LieferzeitEd = lineEdit("LieferzeitEd");
    govern("Lieferzeit in Tagen (Lieferant)", rows.add(QStringLiteral("Lieferzeit in Tagen (Lieferant):"), LieferzeitEd));
    SerienEd = memo("SerienEd", 3);
    govern("Seriennummern", rows.add(QStringLiteral("Seriennummern:"), SerienEd));
    FarbeEd = lineEdit("FarbeEd");
    auto *colour = pushButton(QString::fromUtf8("Farbe wählen..."), "FarbeWaehlenBtn");
    connect(colour, &QPushButton::clicked, this, &TNeuerArtikelForm::chooseColour);
    govern("Hintergrundfarbe", rows.add(QStringLiteral("Hintergrundfarbe der Zeile:"), FarbeEd, {colour}));
    NutzerEd = lineEdit("NutzerEd");
    govern("Letzter Benutzer", rows.add(QStringLiteral("Letzter Benutzer:"), NutzerEd));
    DatumLetzteEd = lineEdit("DatumLetzteEd");
    govern("Datum letzte Buchung", rows.add(QStringLiteral("Datum letzte Buchung:"), DatumLetzteEd));
    ErstellungsDatum = lineEdit("ErstellungsDatum");
    govern("Erstellungsdatum", rows.add(QStringLiteral("Erstellungsdatum:"), ErstellungsDatum));
    LinkEd = lineEdit("LinkEd");
    auto *open = pushButton(QString::fromUtf8("Öffne Link..."), "OeffneLinkBtn");
    connect(open, &QPushButton::clicked, this, [this] {
        // The link is passed through webLink in a temporary Article as stored articles are; an
        // empty URL opens nothing.
        Article shown;
        shown.setField(LinkAufInternetseite, LinkEd->text());
        if (const QUrl url = webLink(shown); !url.isEmpty())
            QDesktopServices::openUrl(url);
    });
    govern("Link auf Internetseite", rows.add(QStringLiteral("Link auf Internetseite:"), LinkEd, {open}));
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

// The colour value is unpacked with red in the low byte, green in the next and blue in the third:
// the value 0x0080FF gives red 255, green 128, blue 0. Text that parseFarbe does not accept starts
// the dialog at white.
void TNeuerArtikelForm::chooseColour()
{
    QColor start = Qt::white;
    if (const auto bgr = RowAppearance::parseFarbe(FarbeEd->text()))
        start = QColor(int(*bgr & 0xFF), int((*bgr >> 8) & 0xFF), int((*bgr >> 16) & 0xFF));
    const QColor c = QColorDialog::getColor(start, this, QString::fromUtf8("Farbe wählen..."));
    // A cancelled colour dialog returns an invalid colour and leaves the field unchanged.
    if (!c.isValid())
        return;
    // The row colour is kept as blue, green, red.
    FarbeEd->setText(QStringLiteral("%1%2%3")
                         .arg(c.blue(), 2, 16, QLatin1Char('0'))
                         .arg(c.green(), 2, 16, QLatin1Char('0'))
                         .arg(c.red(), 2, 16, QLatin1Char('0'))
                         .toUpper());
}

// With askPrefix the prefix dialog runs first, then the barcode type dialog; cancelling either, or
// an empty result from nextFreeEan, leaves Edit2 unchanged.
void TNeuerArtikelForm::FreeBarcodeClick(bool askPrefix)
{
    QString prefix;
    if (askPrefix) {
        if (BarcodeErsteStellenForm->exec() != QDialog::Accepted)
            return;
        prefix = BarcodeErsteStellenForm->prefix();
    }
    if (FreierBarcodeForm->exec() != QDialog::Accepted)
        return;
    const QString code = nextFreeEan(ws_, FreierBarcodeForm->ean8() ? EanKind::Ean8 : EanKind::Ean13, prefix);
    if (!code.isEmpty())
        Edit2->setText(code);
}

// Each list is replaced through setItems, so the texts currently shown in these combos survive the
// refresh.
void TNeuerArtikelForm::setLists(const CategoryLists &lists)
{
    setItems(LagerEd, lists.lagerplatz);
    setItems(ComboBox1, lists.kategorie);
    setItems(HerstellerEd, lists.hersteller);
    setItems(LieferEmail, lists.lieferEmail);
    setItems(BestHintEd, lists.bestellhinweis);
    setItems(VerpHintEd, lists.verpackungshinweis);
    setItems(PreisEinheitEd, lists.preiseinheit);
    setItems(Edit4, lists.freieSpalte1);
    setItems(Edit5, lists.freieSpalte2);
}

// The stored count is used again by article() to format the quantities, and the spin boxes round
// what they show to it.
void TNeuerArtikelForm::setQuantityDecimals(int decimals)
{
    quantityDecimals_ = decimals;
    for (QDoubleSpinBox *s : {MengeEd, MindestMengeED, BestMengeEd})
        s->setDecimals(decimals);
}

void TNeuerArtikelForm::setPriceDecimals(int decimals)
{
    priceDecimals_ = decimals;
    for (QDoubleSpinBox *s : {EKPreis, VKPreis})
        s->setDecimals(decimals);
}

// The captions are kept so setPurchasePriceVisible can apply them again. Every governed widget is
// set, so a caption left out of a later call becomes visible again; captions with no widgets are
// ignored. EK Preis shows only when it is not listed and the purchase price is allowed.
void TNeuerArtikelForm::setHiddenFields(const QStringList &captions)
{
    hidden_ = captions;
    for (auto it = fieldWidgets_.cbegin(); it != fieldWidgets_.cend(); ++it) {
        bool visible = !captions.contains(it.key());
        if (it.key() == QLatin1String("EK Preis"))
            visible = visible && purchasePriceVisible_;
        for (QWidget *w : it.value())
            w->setVisible(visible);
    }
}

void TNeuerArtikelForm::setPurchasePriceVisible(bool visible)
{
    purchasePriceVisible_ = visible;
    setHiddenFields(hidden_);
}

void TNeuerArtikelForm::setBookingVisible(bool visible)
{
    BuchenBtn->setVisible(visible);
}

// When free text is not allowed, setCombo can only select a storage place that is already in the
// list.
void TNeuerArtikelForm::setStoragePlaceFreeText(bool allowed)
{
    LagerEd->setEditable(allowed);
}

namespace {

// Empty or unparseable text gives 0, so a blank quantity is shown as 0 and article() writes it
// back as a formatted zero.
double numberOf(const QString &text, const base::FormatSettings &format)
{
    const auto d = base::Decimal::parse(text, format);
    return d ? d->toDouble() : 0.0;
}

// An editable combo takes any text; a fixed one selects the matching entry, and findText returns
// -1 for text not in the list, which clears the selection.
void setCombo(QComboBox *box, const QString &text)
{
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    box->setCurrentIndex(box->findText(text));
}

}  // namespace

void TNeuerArtikelForm::setArticle(const Article &a)
{
    const base::FormatSettings &f = ws_.format;
    // The spin boxes type and show numbers with the workstation's separator.
    QLocale numbers = f.decimalSeparator == u',' ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    for (QDoubleSpinBox *s : {MengeEd, MindestMengeED, EKPreis, VKPreis, BestMengeEd, MwstEd})
        s->setLocale(numbers);
    Edit1->setText(a.name);
    InterneArtikelNummer->setPlainText(a.field(ArtikelNr));
    Edit2->setText(a.field(Barcode));
    MengeEd->setValue(numberOf(a.field(Menge), f));
    Edit3->setText(a.field(Chargennr));
    MindestMengeED->setValue(numberOf(a.field(Mindestbestand), f));
    setCombo(HerstellerEd, a.field(Hersteller));
    EKPreis->setValue(numberOf(a.field(EkPreis), f));
    VKPreis->setValue(numberOf(a.field(VkPreis), f));
    IDNummer->setText(a.field(Haltbarkeit));
    setCombo(LieferEmail, a.field(LieferantenEmail));
    LieferNummer->setPlainText(a.field(LieferantenArtikelNr));
    Bestellmenge->setText(a.field(articles::Bestellmenge));
    HaltBarEd->setText(a.field(Haltbarkeitsdatum));
    setCombo(ComboBox1, a.field(Kategorie));
    GewichtEd->setText(a.field(Gewicht));
    setCombo(LagerEd, a.field(Lagerplatz));
    setCombo(Edit4, a.field(FreieSpalte1));
    setCombo(Edit5, a.field(FreieSpalte2));
    Edit6->setText(a.field(FreieSpalte3));
    Edit7->setText(a.field(FreieSpalte4));
    Edit8->setText(a.field(FreieSpalte5));
    FileNameEdit1->setPlainText(a.field(Bild));
    MwstEd->setValue(numberOf(a.field(MwstSatz), f));
    Edit9->setText(a.field(Barcode2));
    BestMengeEd->setValue(numberOf(a.field(BestellteMenge), f));
    setCombo(BestHintEd, a.field(Bestellhinweis));
    setCombo(VerpHintEd, a.field(Verpackungshinweis));
    // Any non-empty stored value counts as ticked; article() writes "x" for ticked and an empty
    // string otherwise.
    KundeEintragenCheck->setChecked(!a.field(KundeEintragen).isEmpty());
    KundennrEd->setText(a.field(KundennrBeimLieferanten));
    LieferzeitEd->setText(a.field(LieferzeitInTagen));
    setCombo(PreisEinheitEd, a.field(Preiseinheit));
    SerienEd->setPlainText(a.field(Seriennummern));
    FarbeEd->setText(a.field(Farbe));
    NutzerEd->setText(a.field(LetzterBenutzer));
    DatumLetzteEd->setText(a.field(DatumLetzteBuchung));
    ErstellungsDatum->setText(a.field(Erstellungsdatum));
    LinkEd->setText(a.field(LinkAufInternetseite));
    // The calculation checkbox, the tab and the focus are reset for each article, so a computed
    // expiry date is not carried over to the next one unless ticked again.
    CheckBox1->setChecked(false);
    PageControl1->setCurrentIndex(0);
    Edit1->setFocus();
}

Article TNeuerArtikelForm::article() const
{
    const base::FormatSettings &f = ws_.format;
    // Quantities and prices are formatted with the decimal counts from the setters and the
    // workspace's format settings; the VAT rate is always rounded to two decimals.
    auto quantity = [&](const QDoubleSpinBox *s) { return formatNumber(s->value(), quantityDecimals_, f); };
    auto price = [&](const QDoubleSpinBox *s) { return formatNumber(s->value(), priceDecimals_, f); };
    Article a;
    a.name = Edit1->text();
    a.setField(ArtikelNr, InterneArtikelNummer->toPlainText());
    a.setField(Barcode, Edit2->text());
    a.setField(Menge, quantity(MengeEd));
    a.setField(Chargennr, Edit3->text());
    a.setField(Mindestbestand, quantity(MindestMengeED));
    a.setField(Hersteller, HerstellerEd->currentText());
    a.setField(EkPreis, price(EKPreis));
    a.setField(VkPreis, price(VKPreis));
    a.setField(Haltbarkeit, IDNummer->text());
    a.setField(LieferantenEmail, LieferEmail->currentText());
    a.setField(LieferantenArtikelNr, LieferNummer->toPlainText());
    a.setField(articles::Bestellmenge, Bestellmenge->text());
    a.setField(Haltbarkeitsdatum, HaltBarEd->text());
    a.setField(Kategorie, ComboBox1->currentText());
    a.setField(Gewicht, GewichtEd->text());
    a.setField(Lagerplatz, LagerEd->currentText());
    a.setField(FreieSpalte1, Edit4->currentText());
    a.setField(FreieSpalte2, Edit5->currentText());
    a.setField(FreieSpalte3, Edit6->text());
    a.setField(FreieSpalte4, Edit7->text());
    a.setField(FreieSpalte5, Edit8->text());
    a.setField(Bild, FileNameEdit1->toPlainText());
    a.setField(MwstSatz, base::Decimal::fromDouble(MwstEd->value()).rounded(2).toString(f.decimalSeparator));
    a.setField(Barcode2, Edit9->text());
    a.setField(BestellteMenge, quantity(BestMengeEd));
    a.setField(Bestellhinweis, BestHintEd->currentText());
    a.setField(Verpackungshinweis, VerpHintEd->currentText());
    a.setField(KundeEintragen, KundeEintragenCheck->isChecked() ? QStringLiteral("x") : QString());
    a.setField(KundennrBeimLieferanten, KundennrEd->text());
    a.setField(LieferzeitInTagen, LieferzeitEd->text());
    a.setField(Preiseinheit, PreisEinheitEd->currentText());
    a.setField(Seriennummern, SerienEd->toPlainText());
    a.setField(Farbe, FarbeEd->text());
    a.setField(LetzterBenutzer, NutzerEd->text());
    a.setField(DatumLetzteBuchung, DatumLetzteEd->text());
    a.setField(Erstellungsdatum, ErstellungsDatum->text());
    a.setField(LinkAufInternetseite, LinkEd->text());
    return a;
}

// Tells the caller whether the expiry date should be computed from today plus the shelf life
// instead of taken as typed.
bool TNeuerArtikelForm::computeExpiry() const
{
    return CheckBox1->isChecked();
}

// For each listed combo, caseVariantEntry compares the typed text with the list items; an empty
// result means no entry differs from it only in case. On Yes the list's spelling replaces the
// typed text, with one question per combo that has such an entry.
void TNeuerArtikelForm::checkCaseVariants()
{
    for (QComboBox *box : {ComboBox1, LagerEd, Edit4, Edit5, LieferEmail, BestHintEd, VerpHintEd, PreisEinheitEd}) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        const QString typed = box->currentText();
        const QString existing = caseVariantEntry(typed, items);
        if (existing.isEmpty())
            continue;
        i18n::Translator &t = ws_.translator;
        const base::Message question{240,
                                     t.message(240) + u' ' + typed + t.message(241) + u' ' + existing + t.message(242),
                                     t.message(239), base::Icon::Question};
        if (ws_.prompter->ask(question, base::Buttons::YesNo) == base::Answer::Yes)
            setCombo(box, existing);
    }
}

void TNeuerArtikelForm::done(int result)
{
    // Closing the window is the same as "Abbrechen".
    if (result == QDialog::Rejected)
        result = ResultAbbrechen;
    // Only OK runs the case check, and it runs before QDialog::done so the questions appear while
    // the dialog is still open and article() then reads the corrected texts.
    if (result == ResultOk)
        checkCaseVariants();
    QDialog::done(result);
}

}  // namespace morvane::ui
