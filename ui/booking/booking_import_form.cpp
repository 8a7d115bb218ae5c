/*
 * Builds the dialog for importing bookings from a CSV file and maps its widgets to and from an
 * ImportBookingsSettings value. The constructor creates each control in the member initializer
 * list with an object name equal to the member name. It lays the controls out in a form with one
 * column spin box per field, hands the layout to SettingsDialog::finish and shows
 * default-constructed settings. setSettings and settings map the same fields in opposite
 * directions, so a caller fills the dialog, runs it and reads the result back.
 */
#include "ui/booking/booking_import_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in a single initializer expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Column numbers start at 1 and end at ImportBookingsSettings::kMaxColumn. QSpinBox clamps any
// value set outside that range.
QSpinBox *columnField(QWidget *parent, const char *name)
{
    auto *s = named(new QSpinBox(parent), name);
    s->setRange(1, booking::ImportBookingsSettings::kMaxColumn);
    return s;
}

}  // namespace

TImportBookingsForm::TImportBookingsForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("TImportBookingsForm", "Buchungen aus CSV Datei importieren", translator, parent),
      ZubuchenCheck(named(new QRadioButton(QStringLiteral("Zubuchungen importieren"), this), "ZubuchenCheck")),
      AbbuchenCheck(named(new QRadioButton(QStringLiteral("Abbuchungen importieren"), this), "AbbuchenCheck")),
      ArtikelNummerCheck(named(new QRadioButton(QStringLiteral("Artikel durch Artikelnummer identifizieren"), this),
                               "ArtikelNummerCheck")),
      BarcodeCheck(named(new QRadioButton(QStringLiteral("Artikel durch Barcode identifizieren"), this), "BarcodeCheck")),
      ArtikelBezCheck(named(new QRadioButton(QStringLiteral("Artikel durch Artikelbezeichnung identifizieren"), this),
                            "ArtikelBezCheck")),
      ArtikelbezEd(columnField(this, "ArtikelbezEd")), ArtikelNrEd(columnField(this, "ArtikelNrEd")),
      BarcodeEd(columnField(this, "BarcodeEd")), MengeEd(columnField(this, "MengeEd")),
      PointasDecimalCheck(
          named(new QCheckBox(QStringLiteral("Punkt als Dezimalseparator"), this), "PointasDecimalCheck")),
      KundeCheck(named(new QCheckBox(QStringLiteral("Kundenname importieren"), this), "KundeCheck")),
      KundeEd(columnField(this, "KundeEd")),
      KostenStelleCheck(named(new QCheckBox(QStringLiteral("Kostenstelle importieren"), this), "KostenStelleCheck")),
      KosteStelleEd(columnField(this, "KosteStelleEd")),
      SeriennummerCheck(named(new QCheckBox(QStringLiteral("Seriennummer importieren"), this), "SeriennummerCheck")),
      SeriennummerEd(columnField(this, "SeriennummerEd")),
      LieferdatumCheck(named(new QCheckBox(QStringLiteral("Lieferdatum importieren"), this), "LieferdatumCheck")),
      LieferdatumEd(columnField(this, "LieferdatumEd")),
      LieferantCheck(named(new QCheckBox(QStringLiteral("Lieferant importieren"), this), "LieferantCheck")),
      LieferantEd(columnField(this, "LieferantEd")),
      IgnoreFirstLineCheck(named(
          new QCheckBox(QStringLiteral("Erste Zeile enthält die Überschriften, diese Zeile ignorieren"), this),
          "IgnoreFirstLineCheck"))
{
    // The two direction buttons are laid out in their own group box, apart from the identification
    // choices.
    auto *kind = new QGroupBox(QStringLiteral("Art der Buchungen"), this);
    auto *kindLayout = new QVBoxLayout(kind);
    kindLayout->addWidget(ZubuchenCheck);
    kindLayout->addWidget(AbbuchenCheck);
    // The QButtonGroup keeps at most one of the three identification choices checked, independent
    // of the direction pair.
    auto *identify = new QButtonGroup(this);
    for (QRadioButton *b : {ArtikelNummerCheck, BarcodeCheck, ArtikelBezCheck})
        identify->addButton(b);

    auto *form = new QFormLayout;
    form->addRow(kind);
    form->addRow(ArtikelNummerCheck);
    form->addRow(BarcodeCheck);
    form->addRow(ArtikelBezCheck);
    form->addRow(QStringLiteral("Spalte für Artikelbezeichung:"), ArtikelbezEd);
    form->addRow(QStringLiteral("Spalte für Artikelnummer:"), ArtikelNrEd);
    form->addRow(QStringLiteral("Spalte für Barcode:"), BarcodeEd);
    form->addRow(QStringLiteral("Spalte für Menge:"), MengeEd);
    form->addRow(PointasDecimalCheck);
    // Each optional field is a check box followed by its column spin box. labels[i] belongs to
    // optional[i], so the two arrays must keep the same order.
    const std::pair<QCheckBox *, QSpinBox *> optional[] = {{KundeCheck, KundeEd},
                                                           {KostenStelleCheck, KosteStelleEd},
                                                           {SeriennummerCheck, SeriennummerEd},
                                                           {LieferdatumCheck, LieferdatumEd},
                                                           {LieferantCheck, LieferantEd}};
    const char *labels[] = {"Spalte für Kunde:", "Spalte für Kostenstelle:", "Spalte für Seriennummer:",
                            "Spalte für Lieferdatum:", "Spalte für Lieferant:"};
    for (std::size_t i = 0; i < std::size(optional); ++i) {
        form->addRow(optional[i].first);
        form->addRow(QString::fromUtf8(labels[i]), optional[i].second);
    }
    form->addRow(IgnoreFirstLineCheck);
    finish(form);
    // Default-constructed settings give the initial check marks and columns. Any column below 1
    // would show as 1.
    setSettings({});
}

// Checks one button of each radio set. Issue selects Abbuchen and anything else Zubuchen. Barcode
// and Name pick their own buttons, and any other identify value picks the article number.
void TImportBookingsForm::setSettings(const booking::ImportBookingsSettings &s)
{
    (s.direction == booking::Direction::Issue ? AbbuchenCheck : ZubuchenCheck)->setChecked(true);
    (s.identify == booking::ImportIdentify::Barcode ? BarcodeCheck
     : s.identify == booking::ImportIdentify::Name  ? ArtikelBezCheck
                                                    : ArtikelNummerCheck)
        ->setChecked(true);
    // Columns pass through setValue, so a value outside 1 to kMaxColumn comes back clamped from
    // settings().
    ArtikelbezEd->setValue(s.nameColumn);
    ArtikelNrEd->setValue(s.numberColumn);
    BarcodeEd->setValue(s.barcodeColumn);
    MengeEd->setValue(s.quantityColumn);
    PointasDecimalCheck->setChecked(s.pointAsDecimal);
    KundeCheck->setChecked(s.customer);
    KundeEd->setValue(s.customerColumn);
    KostenStelleCheck->setChecked(s.costCentre);
    KosteStelleEd->setValue(s.costCentreColumn);
    SeriennummerCheck->setChecked(s.serialNo);
    SeriennummerEd->setValue(s.serialNoColumn);
    LieferdatumCheck->setChecked(s.delivDate);
    LieferdatumEd->setValue(s.delivDateColumn);
    LieferantCheck->setChecked(s.supplier);
    LieferantEd->setValue(s.supplierColumn);
    IgnoreFirstLineCheck->setChecked(s.ignoreFirstLine);
}

booking::ImportBookingsSettings TImportBookingsForm::settings() const
{
    booking::ImportBookingsSettings s;
    // The reverse of setSettings. An unchecked Abbuchen reads as Receipt, and neither Barcode nor
    // name checked reads as ArticleNumber.
    s.direction = AbbuchenCheck->isChecked() ? booking::Direction::Issue : booking::Direction::Receipt;
    s.identify = BarcodeCheck->isChecked()      ? booking::ImportIdentify::Barcode
                 : ArtikelBezCheck->isChecked() ? booking::ImportIdentify::Name
                                                : booking::ImportIdentify::ArticleNumber;
    s.nameColumn = ArtikelbezEd->value();
    s.numberColumn = ArtikelNrEd->value();
    s.barcodeColumn = BarcodeEd->value();
    s.quantityColumn = MengeEd->value();
    s.pointAsDecimal = PointasDecimalCheck->isChecked();
    // Each column is read even when its check box is off, so the chosen column survives a round
    // trip.
    s.customer = KundeCheck->isChecked();
    s.customerColumn = KundeEd->value();
    s.costCentre = KostenStelleCheck->isChecked();
    s.costCentreColumn = KosteStelleEd->value();
    s.serialNo = SeriennummerCheck->isChecked();
    s.serialNoColumn = SeriennummerEd->value();
    s.delivDate = LieferdatumCheck->isChecked();
    s.delivDateColumn = LieferdatumEd->value();
    s.supplier = LieferantCheck->isChecked();
    s.supplierColumn = LieferantEd->value();
    s.ignoreFirstLine = IgnoreFirstLineCheck->isChecked();
    return s;
}

}  // namespace morvane::ui
