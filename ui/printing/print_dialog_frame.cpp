/*
 * Builds the frame that list printout dialogs share. The caller's settings layout sits on the
 * left, its side buttons are stacked on the right, and OK and "Abbrechen" are below. OK runs the
 * print callback and then accepts the dialog.
 */
#include "ui/printing/print_dialog_frame.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

void layOutPrintDialog(QDialog *dialog, QLayout *settings, const std::vector<PrintSideButton> &side,
                       const char *printName, std::function<void()> print)
{
    auto *buttons = new QVBoxLayout;
    for (const PrintSideButton &s : side) {
        auto *b = new QPushButton(QString::fromUtf8(s.caption), dialog);
        b->setObjectName(QLatin1String(s.objectName));
        // No side button becomes the default, so Enter in a settings field reaches the OK button
        // rather than the last side button that had focus.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, dialog, s.click);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Ok)->setObjectName(QLatin1String(printName));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // The callback is moved into the lambda, which owns it. Printing finishes before accept()
    // closes the dialog.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog, print = std::move(print)] {
        print();
        dialog->accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto *middle = new QHBoxLayout;
    // A stretch factor of 1 gives any extra width to the settings, not to the button column.
    middle->addLayout(settings, 1);
    middle->addLayout(buttons);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(middle);
    layout->addWidget(box);
}

}  // namespace morvane::ui
