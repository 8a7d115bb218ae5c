#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace morvane::ui {

// "Über das Programm...": name, version and the licences of the libraries
// the program is built on.
class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    QLabel *ProductName, *Version;
    QPlainTextEdit *LicenceMemo;
};

}  // namespace morvane::ui
