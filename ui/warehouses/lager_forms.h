#pragma once

#include "ui/base/settings_dialog.h"

#include <QStringList>

class QComboBox;
class QTableWidget;

namespace morvane::app {
class Workspace;
}

namespace morvane::ui {

// "Didur umbenennen": the 20 warehouses with the names given to them in the
// current language; a blank name means the plain "Didur n".
class TLagerUmbennenForm final : public SettingsDialog {
    Q_OBJECT
public:
    TLagerUmbennenForm(i18n::Translator &translator, QWidget *parent = nullptr);
    void setNames(const QStringList &names);
    QStringList names() const;

private:
    QTableWidget *StringGrid1 = nullptr;
};

// "Didur auswählen": the warehouse to copy the marked articles to.
class TLagerForm final : public SettingsDialog {
    Q_OBJECT
public:
    TLagerForm(i18n::Translator &translator, QWidget *parent = nullptr);
    // Fills the choice with the warehouses' names and preselects `current`.
    void fill(i18n::Translator &translator, int current);
    int chosen() const;

private:
    QComboBox *LagerCombo = nullptr;
};

}  // namespace morvane::ui
