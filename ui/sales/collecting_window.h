#pragma once

#include "core/articles/article_identity.h"
#include "core/sales/delivery_rows.h"

#include <QDialog>
#include <QList>
#include <QLocale>

#include <functional>
#include <optional>

class QDoubleSpinBox;
class QGridLayout;
class QPushButton;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QVBoxLayout;

namespace morvane::ui {

class TMainForm;

// The locale the number boxes type and show numbers in: the workstation's
// decimal separator, no thousands separators.
QLocale numberLocale(const base::FormatSettings &format);

// What the three collecting windows (delivery note, goods receipt, packing
// list) share: the scan box, the quantity box with its direction, the row
// list, and the buttons "Drucken...", "Alles löschen, neu", "Artikel von
// Hand eingeben...", "Mehrere Barcodes...", "Jetzt buchen" and "Fenster
// schließen". The rows and their rules live in the core.
class CollectingWindow : public QDialog {
    Q_OBJECT

public:
    sales::DeliveryRows &rows() { return rows_; }

    // The new-article dialog with the code as its barcode; answers the
    // article created, nullopt when none was. Set by the main window.
    std::function<std::optional<articles::ArticleIdentity>(const QString &code)> newArticle;

    // The scan box ended with Enter (or a blank).
    void scanEntered(const QString &text);
    void clearClick();
    void handEntryClick();
    void severalCodesClick();
    // "Menge des markierten Artikels erhöhen/verringern".
    void applyQuantityClick();
    void bookClick();
    virtual void printClick() = 0;

protected:
    CollectingWindow(TMainForm &main, sales::DeliveryKind kind, const char *name, const char *caption);

    QString t(const char *text) const;
    // Adds a button to the row of buttons, before "Fenster schließen".
    void addButton(const char *caption, const char *name, std::function<void()> click);
    // Adds a row for the article of the main list's row (as scanning does)
    // and shows it selected.
    void addArticleRow(int row, bool byHand = false);
    void showRows(int selected = -1);
    // Reads the quantity box and the direction into the rows.
    void takeBox();
    bool priced() const { return rows_.kind() != sales::DeliveryKind::PackingList; }

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    TMainForm &main_;
    sales::DeliveryRows rows_;
    QVBoxLayout *layout_ = nullptr;  // the window's controls, top to bottom
    QLineEdit *scan_ = nullptr;
    QDoubleSpinBox *quantity_ = nullptr;
    QRadioButton *decrease_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QLabel *sum_ = nullptr;

private:
    // A scanned code that no article has: the scanner's answer (rights,
    // "no new article", the new-article dialog).
    void unknownCode(const QString &code);
    std::optional<articles::ArticleIdentity> createArticle(const QString &code);
    // Four buttons to a row: captions in other languages are longer, and
    // the window must still fit a small screen.
    void placeButtons();
    QGridLayout *buttonGrid_ = nullptr;
    QList<QPushButton *> buttons_;
};

}  // namespace morvane::ui
