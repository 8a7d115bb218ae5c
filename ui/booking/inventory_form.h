#pragma once

#include "core/booking/inventory_count.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace morvane::settings {
struct Session;
}

namespace morvane::ui {

class BookingActions;

// "Inventur": the count of the articles (all, or one storage place's) by
// scanning or by the booking button, and its takeover as bookings.
class TInventurForm final : public QDialog {
    Q_OBJECT
public:
    TInventurForm(app::Workspace &ws, const settings::Session &session, BookingActions &booking,
                  const QString *place, QWidget *parent = nullptr);

    const std::vector<booking::InventoryRow> &rows() const { return rows_; }

    void ArtNrEdEnter();
    void BuchenBtnClick();
    void SollUebernehmenBtnClick();
    void NichtUeberprueftBtnClick();
    void ExportBtnClick();
    void AbbrechenBtnClick();
    void UebertragenBtnClick();

    QTableWidget *List;
    QLineEdit *ArtNrEd;
    QDoubleSpinBox *MengeEd;
    QRadioButton *ZugangCheck;
    QRadioButton *AbgangCheck;
    QCheckBox *VerknCheck;
    QPlainTextEdit *ProtokollMemo;

private:
    void count(int row);
    void showRow(int row);
    std::vector<int> selectedRows() const;

    app::Workspace &ws_;
    const settings::Session &session_;
    BookingActions &booking_;
    std::vector<booking::InventoryRow> rows_;
};

}  // namespace morvane::ui
