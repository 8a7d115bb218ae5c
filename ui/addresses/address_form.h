#pragma once

#include "core/addresses/address_book.h"
#include "core/addresses/address_csv.h"
#include "core/addresses/address_edit.h"
#include "core/app/process_launcher.h"
#include "core/printing/plain_text_printer.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;

namespace morvane::dbase {
class TableModel;
}

namespace morvane::ui {

// The management window of one address table; TKundenForm and
// TLieferantenForm are its two faces. Grid and edit controls show the
// table's current record; every change goes through the AddressBook.
class AddressForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEditCount = 24;

    AddressForm(addresses::AddressBook &book, const QString &caption, QWidget *parent = nullptr);
    ~AddressForm() override;

    addresses::AddressBook &book() { return book_; }
    dbase::TableModel *model() const { return model_; }
    QLineEdit *searchEdit() const { return SuchEd; }

    // Settings of the CSV format window, asked for at each export and import
    // (its header flags); csvOptions when unset.
    addresses::AddressCsvOptions csvOptions;
    std::function<addresses::AddressCsvOptions()> csvSettings;
    // The till receipt font the records are printed in, asked for at each
    // printout; the till's default when unset.
    std::function<printing::Font()> receiptFont;
    // The printer "Drucker einrichten..." sets up; the printouts start from it.
    QPrinter &printer() { return *printer_; }

    // Memo height and "Keine Vorgabewerte für die Felder" of the last run;
    // the faces call it once they have their names.
    void restoreState();
    void saveState();
    // Replaced by tests.
    app::ProcessLauncher *launcher = &defaultLauncher_;

    // Binds the edit controls to the current fields and rebuilds the
    // suggestion lists (after opening and after every restructuring); the
    // controls keep what they show for the current record.
    void AktuallisiereDBEdit();
    void FilterbtnClick();
    void AllezeigenBtnClick();
    // Saves what the user typed into the controls into the record it was
    // typed into (a new one after "+" or on an empty form); without typing
    // it writes nothing.
    bool postEdits(bool quiet = false);
    void insertRecord();
    void deleteRecord();
    void cancelEdits();
    // The record the controls show; nullopt while a new one is being typed.
    std::optional<std::uint32_t> currentRecord() const { return edit_.record(); }
    void selectRecord(std::uint32_t recordNumber);
    void EmailLabelClick();

    void exportCsv(const QString &path);
    void importCsv(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString tr_(const QString &german) const;
    void buildLayout();
    void buildMenu(QMenuBar *bar);
    // Fills the controls from the record (empty without one); forgets what was typed.
    void showRecord(std::optional<std::uint32_t> recordNumber);
    void showCurrent() { showRecord(edit_.record()); }
    void rowChanged();
    void reloadGrid();
    void restructured(addresses::RestructureResult result);
    QStringList editTexts() const;
    void moveBy(int step);
    // Runs a window action over the table; an engine error (a damaged
    // record, a lock, a full disk) is shown instead of ending the program.
    bool guarded(const std::function<void()> &action);
    void informError(const QString &text);

    void Exportieren1Click();
    void Importieren1Click();
    void Druckereinrichten1Click();
    void Datensatzdrucken1Click();
    void AlleDatensaetzedrucken1Click();
    void Feldhinzufuegen1Click();
    void LetztesFeldloeschen1Click();
    void Feldlaengenbearbeiten1Click();
    void Felderumsortieren1Click();
    void Anzahlzaehlen1Click();

    addresses::AddressBook &book_;
    app::ProcessLauncher defaultLauncher_;
    std::unique_ptr<QPrinter> printer_;
    addresses::AddressCsvOptions currentCsvOptions() const { return csvSettings ? csvSettings() : csvOptions; }
    printing::Font currentFont() const
    {
        return receiptFont ? receiptFont() : printing::PlainTextPrinter::defaultFont();
    }
    dbase::TableModel *model_ = nullptr;
    addresses::AddressEdit edit_;
    // Set while the window itself fills the memo: that is no typing.
    bool showing_ = false;
    std::array<int, kEditCount> boundFields_{};
    int memoField_ = -1;

public:
    // Controls, named as the program knows them.
    QTableView *DBGrid1 = nullptr;
    QLineEdit *SuchEd = nullptr;
    QPushButton *Filterbtn = nullptr;
    QPushButton *AllezeigenBtn = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    std::array<QComboBox *, kEditCount> DBComboBox{};
    std::array<QLabel *, kEditCount> Label{};
    QAction *KeineVorgabewertefrdieFelder1 = nullptr;
};

}  // namespace morvane::ui
