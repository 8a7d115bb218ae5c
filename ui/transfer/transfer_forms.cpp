/*
 * Builds the three transfer settings dialogs: the CSV format, the automatic export and the
 * automatic backups. Each constructor creates named child widgets, lays them out and passes the
 * layout to finish from SettingsDialog. setValues copies a settings struct into the controls, and
 * values (or csvSettings, ownAssignment and assignment) reads the controls back into a fresh
 * struct. The dialogs keep no copy of the settings, so the widgets alone hold the state between
 * filling a dialog and reading it.
 */
#include "ui/transfer/transfer_forms.h"


#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

// Gives a widget its object name and returns it, so creation, naming and assignment fit in one
// expression. The type test is made at compile time: only QLineEdit fields get the wider minimum,
// and every other widget type just gets the name.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    if constexpr (std::is_same_v<W, QLineEdit>)
        widget->setMinimumWidth(320);  // room for a whole path
    return widget;
}

// Captions are passed as UTF-8 byte strings so the umlauts in the German texts survive the
// conversion to QString.
QCheckBox *check(QWidget *parent, const char *name, const char *caption)
{
    return named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

// Every minutes field is named TimeCheckEd and limited to 1 through 1440, one day. QSpinBox clamps
// any value set outside that range, so a stored 0 shows as 1 and is read back as 1.
QSpinBox *minutesEdit(QWidget *parent)
{
    auto *e = named(new QSpinBox(parent), "TimeCheckEd");
    e->setRange(1, 24 * 60);
    return e;
}

}  // namespace

TCSVFormatForm::TCSVFormatForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("TCSVFormatForm", "CSV Format", translator, parent)
{
    auto *layout = new QVBoxLayout;
    auto *form = new QFormLayout;
    Edit1 = named(new QLineEdit(this), "Edit1");
    form->addRow(new QLabel(QStringLiteral("Trennzeichen:"), this), Edit1);
    layout->addLayout(form);
    ExportColumnsCheck = check(this, "ExportColumnsCheck", "Spaltenüberschriften exportieren");
    DonotimportColumnsCheck =
        check(this, "DonotimportColumnsCheck", "Erste Zeile mit Spaltenüberschrift nicht importieren");
    OwnCSVColsCheck = check(this, "OwnCSVColsCheck",
                            "Eigene Zuordnung der internen Spalten zu den Spalten der CSV Datei beim Import/Export "
                            "verwenden:");
    // One row per list column, articles::kListColumnCount in all. Column 0 holds the column title
    // and column 1 the CSV column assigned to it.
    StringGrid1 = named(new QTableWidget(articles::kListColumnCount, 2, this), "StringGrid1");
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setMinimumHeight(260);
    for (QWidget *w : {static_cast<QWidget *>(ExportColumnsCheck), static_cast<QWidget *>(DonotimportColumnsCheck),
                       static_cast<QWidget *>(OwnCSVColsCheck), static_cast<QWidget *>(StringGrid1)})
        layout->addWidget(w);
    finish(layout);
}

void TCSVFormatForm::setValues(const transfer::CsvSettings &csv, bool own, const QStringList &assignment,
                               const QStringList &titles)
{
    Edit1->setText(csv.separator);
    ExportColumnsCheck->setChecked(csv.exportHeader);
    DonotimportColumnsCheck->setChecked(csv.skipFirstLine);
    OwnCSVColsCheck->setChecked(own);
    // Rows past the end of titles get an empty title. Rows past the end of assignment default to
    // their own position counted from 1, so with a three-entry assignment the fourth row (r = 3)
    // shows "4".
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        auto *title = new QTableWidgetItem(titles.value(r));
        // Only ItemIsEnabled is kept, so a title can be neither edited nor selected and only
        // column 1 takes input.
        title->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(r, 0, title);
        StringGrid1->setItem(r, 1, new QTableWidgetItem(r < assignment.size() ? assignment[r] : QString::number(r + 1)));
    }
}

// Only the separator and the two header flags come from the controls; any other CsvSettings member
// keeps what default construction gives it. The own-assignment flag and the grid are read
// separately through ownAssignment and assignment.
transfer::CsvSettings TCSVFormatForm::csvSettings() const
{
    transfer::CsvSettings c;
    c.separator = Edit1->text();
    c.exportHeader = ExportColumnsCheck->isChecked();
    c.skipFirstLine = DonotimportColumnsCheck->isChecked();
    return c;
}

bool TCSVFormatForm::ownAssignment() const
{
    return OwnCSVColsCheck->isChecked();
}

// Returns exactly one entry per grid row, in list-column order. A row whose column-1 cell has no
// item yields an empty string instead of being skipped, so positions stay aligned with the list
// columns.
QStringList TCSVFormatForm::assignment() const
{
    QStringList values;
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
        values << (StringGrid1->item(r, 1) ? StringGrid1->item(r, 1)->text() : QString());
    return values;
}

TAutoExportForm::TAutoExportForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("TAutoExportForm", "Automatischer Export", translator, parent)
{
    auto *layout = new QVBoxLayout;
    auto *form = new QFormLayout;
    ExportFileName = named(new QLineEdit(this), "ExportFileName");
    form->addRow(new QLabel(QStringLiteral("Ausgabedateiname:"), this), ExportFileName);
    layout->addLayout(form);
    AutoExportExitCheck = check(this, "AutoExportExitCheck", "Automatisch exportieren beim Programmende");
    ExportAfterTimeCheck = check(this, "ExportAfterTimeCheck", "Automatisch exportieren nach x Minuten:");
    TimeCheckEd = minutesEdit(this);
    AutoRunNumbersCheck =
        check(this, "AutoRunNumbersCheck", "Automatisch laufende Nummern an die Dateinamen hängen");
    // The initializer_list gives the checkbox and spin box pointers one element type for the loop.
    for (QWidget *w : std::initializer_list<QWidget *>{AutoExportExitCheck, ExportAfterTimeCheck, TimeCheckEd,
                                                       AutoRunNumbersCheck})
        layout->addWidget(w);
    finish(layout);
}

void TAutoExportForm::setValues(const transfer::AutoExportSettings &s)
{
    ExportFileName->setText(s.fileName);
    AutoExportExitCheck->setChecked(s.atExit);
    // The minutes are written even when afterMinutes is false, so the last interval stays in the
    // field if the box is ticked again.
    ExportAfterTimeCheck->setChecked(s.afterMinutes);
    TimeCheckEd->setValue(s.minutes);
    AutoRunNumbersCheck->setChecked(s.runningNumbers);
}

transfer::AutoExportSettings TAutoExportForm::values() const
{
    transfer::AutoExportSettings s;
    s.fileName = ExportFileName->text();
    s.atExit = AutoExportExitCheck->isChecked();
    s.afterMinutes = ExportAfterTimeCheck->isChecked();
    s.minutes = TimeCheckEd->value();
    s.runningNumbers = AutoRunNumbersCheck->isChecked();
    return s;
}

TAutoBackupForm::TAutoBackupForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("TAutoBackupForm", "Automatische Backups", translator, parent)
{
    auto *layout = new QVBoxLayout;
    auto *form = new QFormLayout;
    // These object names repeat those of TAutoExportForm and are unique only within each dialog.
    ExportFileName = named(new QLineEdit(this), "ExportFileName");
    ExportFileName2 = named(new QLineEdit(this), "ExportFileName2");
    BuchungsExportFilename = named(new QLineEdit(this), "BuchungsExportFilename");
    BuchungsExportFilename2 = named(new QLineEdit(this), "BuchungsExportFilename2");
    form->addRow(new QLabel(QStringLiteral("Ausgabedateiname Artikel Backup:"), this), ExportFileName);
    form->addRow(new QLabel(QStringLiteral("Bestehendes Artikel-Backup sichern unter (2. Backup Kopie):"), this),
                 ExportFileName2);
    auto *journalLabel = new QLabel(QString::fromUtf8("Ausgabedateiname für Buchungs Backup:"), this);
    auto *journalLabel2 = new QLabel(QStringLiteral("Bestehendes Buchungs-Backup sichern unter (2. Backup Kopie):"), this);
    form->addRow(journalLabel, BuchungsExportFilename);
    form->addRow(journalLabel2, BuchungsExportFilename2);
    // Hidden in the delivered configuration.
    for (QWidget *w : std::initializer_list<QWidget *>{journalLabel, journalLabel2, BuchungsExportFilename,
                                                       BuchungsExportFilename2})
        w->setVisible(false);
    layout->addLayout(form);
    AutoExportExitCheck = check(this, "AutoExportExitCheck", "Automatisches Backup beim Programmende");
    ExportAfterTimeCheck = check(this, "ExportAfterTimeCheck", "Automatisches Backup nach x Minuten:");
    TimeCheckEd = minutesEdit(this);
    AutoRunNumbersCheck =
        check(this, "AutoRunNumbersCheck", "Automatisch laufende Nummern an die Dateinamen hängen");
    DoNotMakeBackupCopyWhenNoProductsCheck = check(this, "DoNotMakeBackupCopyWhenNoProductsCheck",
                                                   "Keine Backup Kopie machen, falls keine Artikel mehr existieren");
    for (QWidget *w : std::initializer_list<QWidget *>{AutoExportExitCheck, ExportAfterTimeCheck, TimeCheckEd,
                                                       AutoRunNumbersCheck, DoNotMakeBackupCopyWhenNoProductsCheck})
        layout->addWidget(w);
    finish(layout);
}

void TAutoBackupForm::setValues(const transfer::AutoBackupSettings &s)
{
    ExportFileName->setText(s.articleFile);
    ExportFileName2->setText(s.articleSecondCopy);
    // The hidden journal fields are still filled here and read back by values. Their settings
    // therefore pass through the dialog unchanged, although the user cannot see them.
    BuchungsExportFilename->setText(s.journalFile);
    BuchungsExportFilename2->setText(s.journalSecondCopy);
    AutoExportExitCheck->setChecked(s.atExit);
    ExportAfterTimeCheck->setChecked(s.afterMinutes);
    TimeCheckEd->setValue(s.minutes);
    AutoRunNumbersCheck->setChecked(s.runningNumbers);
    DoNotMakeBackupCopyWhenNoProductsCheck->setChecked(s.skipWhenNoArticles);
}

// Reads every field into a fresh struct, the hidden journal names included. Together with
// setValues, this carries the whole AutoBackupSettings through the dialog.
transfer::AutoBackupSettings TAutoBackupForm::values() const
{
    transfer::AutoBackupSettings s;
    s.articleFile = ExportFileName->text();
    s.articleSecondCopy = ExportFileName2->text();
    s.journalFile = BuchungsExportFilename->text();
    s.journalSecondCopy = BuchungsExportFilename2->text();
    s.atExit = AutoExportExitCheck->isChecked();
    s.afterMinutes = ExportAfterTimeCheck->isChecked();
    s.minutes = TimeCheckEd->value();
    s.runningNumbers = AutoRunNumbersCheck->isChecked();
    s.skipWhenNoArticles = DoNotMakeBackupCopyWhenNoProductsCheck->isChecked();
    return s;
}

}  // namespace morvane::ui
