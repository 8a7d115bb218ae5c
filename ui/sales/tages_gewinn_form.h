#pragma once

#include "core/app/workspace.h"
#include "core/sales/daily_profit.h"

#include <QDialog>

#include <functional>

class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

namespace morvane::ui {

class TMainForm;

// "Tagesgewinnermittlung ": the day's sales counted beside the stock, with
// their profit; booked into the stock at the end of the day. Not modal.
class TTagesGewinnForm final : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        const settings::Session *session = nullptr;
        std::function<booking::BookingRequest()> bookingRequest;
        std::function<void()> afterBooking;
    };

    TTagesGewinnForm(app::Workspace &ws, Hooks hooks, QWidget *parent = nullptr);

    const sales::DailyProfit &list() const { return list_; }
    // "Tagesgewinnermittlung...": a list of an earlier day is emptied only
    // when the user says so.
    void openDay();

    // Replaced by tests: the file name of the CSV export.
    std::function<QString()> askFileName;

    void ArtNrEdEnter();
    void BuchenBtnClick();
    void ExportBtnClick();
    void UebernehmenBtnClick();

    QLineEdit *ArtNrEd = nullptr;
    QDoubleSpinBox *MengeEd = nullptr;
    QRadioButton *VerringernRadio = nullptr;
    QRadioButton *ErhoehenRadio = nullptr;
    QTableWidget *Grid = nullptr;
    QPlainTextEdit *ProtokollMemo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showList();
    int selectedRow() const;
    void count(int row);

    app::Workspace &ws_;
    Hooks hooks_;
    sales::DailyProfit list_;
};

// Connects "Tagesgewinnermittlung..." to the window.
TTagesGewinnForm *installDailyProfitWindow(TMainForm &form);

}  // namespace morvane::ui
