#include "ToolkitLanguage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/CommandIds.h"
#include "lang/LangText.h"

namespace {
// Qt's catalogue for each interface language; English is Qt's own.
const char* const kQtCatalogues[] = {"qtbase_zh_CN", nullptr, "qtbase_zh_TW"};
}  // namespace

void ApplyLanguageToToolkit(int language) {
    const char* catalogue = language >= 0 && language <= 2 ? kQtCatalogues[language] : nullptr;
    if (catalogue != nullptr) {
        auto* translator = new QTranslator(qApp);
        if (translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translator);
        else
            delete translator;  // not installed: the dialogs stay in English
    }
    QApplication::setWindowIcon(ResIcon(res::kMainMenu));
}
