#include "ui/i18n/qt_translations.h"

#include "ui/base/standard_buttons.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <vector>

namespace morvane::ui {

namespace {

// Qt's catalogue names for each language slot, best first. Qt has no
// Swedish and no Norwegian Bokmål; Nynorsk reads closer to Bokmål than
// English does, and Brazilian Portuguese stands in for Portugal's.
std::vector<const char *> catalogues(int slot)
{
    switch (slot) {
    case 2: return {"qtbase_nl"};
    case 3: return {"qtbase_de"};
    case 4: return {"qtbase_nb", "qtbase_nn"};
    case 5: return {"qtbase_sv"};
    case 6: return {"qtbase_it"};
    case 7: return {"qtbase_fr"};
    case 8: return {"qtbase_es"};
    case 9: return {"qtbase_pt_PT", "qtbase_pt", "qtbase_pt_BR"};
    case 10: return {"qtbase_pl"};
    default: return {};  // English, German source, the free slots
    }
}

}  // namespace

bool loadQtTranslations(int slot)
{
    static QTranslator *loaded = nullptr;
    if (loaded || !QCoreApplication::instance())
        return false;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : catalogues(slot)) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLatin1String(name), folder)) {
            loaded = translator;
            QCoreApplication::installTranslator(translator);
            // The program's own captions of the standard buttons stay first.
            installStandardButtonCaptions();
            return true;
        }
        delete translator;
    }
    return false;
}

}  // namespace morvane::ui
