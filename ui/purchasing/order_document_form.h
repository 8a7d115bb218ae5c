#pragma once

#include <QDialog>

class QLineEdit;

namespace morvane::i18n {
class Translator;
}

namespace morvane::ui {

// "Word Vorlage auswählen...": one file name and the placeholders a
// template may hold.
class TWordVorlageForm final : public QDialog {
    Q_OBJECT
public:
    TWordVorlageForm(i18n::Translator &translator, QWidget *parent = nullptr);

    QString fileName() const;
    void setFileName(const QString &name);

    QLineEdit *FilenameEdit1;
};

}  // namespace morvane::ui
