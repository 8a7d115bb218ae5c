#pragma once

#include <QDialog>

class QLineEdit;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

// "Word Vorlage auswählen...": one file name and the placeholders a
// template may hold; the shipped templates are one click away.
class TWordVorlageForm final : public QDialog {
    Q_OBJECT
public:
    TWordVorlageForm(app::Workspace &ws, QWidget *parent = nullptr);

    QString fileName() const;
    void setFileName(const QString &name);
    // "Mitgelieferte Vorlage (ODT)" / "(DOCX)": the shipped template's file
    // becomes the choice.
    void ShippedOdtBtnClick();
    void ShippedDocxBtnClick();

    QLineEdit *FilenameEdit1;

private:
    void chooseShipped(int kind);

    app::Workspace &ws_;
};

}  // namespace morvane::ui
