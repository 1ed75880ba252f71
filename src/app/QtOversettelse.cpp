#include "app/QtOversettelse.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// A catalogue that loaded lives as long as the application; one that did not
// is dropped.
template <typename Load>
void install(QCoreApplication& app, Load load)
{
    auto* translator = new QTranslator(&app);
    if (load(*translator))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void InstallQtOversettelse(QCoreApplication& app)
{
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale locale = QLocale::system();
    // QLocale takes Norwegian without a written form ("no") as Bokmål too.
    if (locale.language() == QLocale::NorwegianBokmal) {
        // The catalogue installed last is asked first.
        install(app, [&](QTranslator& t) { return t.load(QStringLiteral("qtbase_nn"), qtFolder); });
        install(app, [](QTranslator& t) { return t.load(QStringLiteral("qtbase_nb"), QStringLiteral(":/i18n")); });
        return;
    }
    install(app, [&](QTranslator& t) { return t.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder); });
}
