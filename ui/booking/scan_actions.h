#pragma once

#include "core/articles/article_index.h"
#include "core/booking/scan_batch.h"

#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QDoubleSpinBox;
class QLineEdit;
class QProgressDialog;
class QRadioButton;
class QTableView;

namespace morvane::ui {

class BookingActions;
class TBarcodeFormatForm;
class TMainForm;
class TMehrereBarcodesForm;
class TSelectArtikelForm;
class TSpezielleBarcodesForm;
class TZweiterBarcodeForm;

// The scan field of the main window and the scanner's menu items: a code
// ended with Enter (or a blank) goes to the core scan, the scanner file and
// the multi-code window book line by line, and the scanner's settings
// windows. Attached to the window's controls by their names.
class ScanActions final : public QObject {
    Q_OBJECT
public:
    ScanActions(TMainForm &form, app::Workspace &ws, settings::Session &session, BookingActions &booking);
    ~ScanActions() override;

    // Set by the main window.
    std::function<const settings::UserList *()> users;
    std::function<void(int userIndex)> switchUser;
    std::function<void(const QString &code)> newArticle;
    std::function<void()> editArticle;
    std::function<void()> clearScanFieldSoon;  // Timer1
    std::function<void()> saveOptions;
    // Filled by the search and the purchasing windows when they exist.
    std::function<void(const QString &text, bool newSearch, bool showAll)> search;
    std::function<void(int row)> orderMail;

    // The scan field's text handled as a scan ended with Enter.
    void ArtNrEdEnter();
    void Textdateieinlesen1Click();
    void FormatderBarcodeScannerDateieinstellen1Click();
    void MehrereBarcodesClick();
    void EinstellungenzumBarcode1Click();
    void SpezielleBarcodes1Click();

    TSelectArtikelForm *SelectArtikelForm() const { return selectForm_; }
    TMehrereBarcodesForm *MehrereBarcodesForm() const { return multiForm_; }
    TSpezielleBarcodesForm *SpezielleBarcodesForm() const { return specialForm_; }
    TZweiterBarcodeForm *ZweiterBarcodeForm() const { return secondForm_; }
    TBarcodeFormatForm *BarcodeFormatForm() const { return formatForm_; }
    // The settings as the menu and the windows hold them now.
    booking::ScanSettings scanSettings() const;
    // The check marks alone, read at every key of the scan field.
    booking::ScanOptions scanOptions() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *action(const char *caption) const;
    bool checked(const char *caption) const;
    booking::ScanContext context();
    void takeState(const booking::ScanContext &ctx);
    void selectRow(int row);
    void showResult(const booking::ScanResult &result);
    // Shows the lines of a batch that booked nothing.
    void reportBatch(const booking::BatchReport &report);
    std::unique_ptr<QProgressDialog> progressDialog(const QString &title);
    static booking::BatchProgress progressOf(QProgressDialog *dialog);

    TMainForm &form_;
    app::Workspace &ws_;
    settings::Session &session_;
    BookingActions &booking_;
    QTableView *view_ = nullptr;
    QLineEdit *ArtNrEd = nullptr;
    QDoubleSpinBox *MengeEd = nullptr;
    QRadioButton *AbgangCheck = nullptr;
    QRadioButton *ZugangCheck = nullptr;
    articles::ArticleIndexCache index_;
    QString lastSearch_;
    bool scanning_ = false;

    TSelectArtikelForm *selectForm_;
    TMehrereBarcodesForm *multiForm_;
    TSpezielleBarcodesForm *specialForm_;
    TZweiterBarcodeForm *secondForm_;
    TBarcodeFormatForm *formatForm_;
};

}  // namespace morvane::ui
