#include "language.h"

#include "resourceinit.h"

#include <QCoreApplication>
#include <QTranslator>

Language *Language::s_instance = nullptr;

Language::Language(QObject *parent)
    : QObject(parent)
{
    initVistrellaResources();
}

void Language::createInstance()
{
    if (!s_instance)
        s_instance = new Language;
}

Language *Language::instance()
{
    return s_instance;
}

void Language::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

QString Language::translationFile(int language)
{
    switch (language) {
    case 1:
        return QStringLiteral(":/qt_ru.qm");
    case 2:
        return QStringLiteral(":/qt_it.qm");
    default:
        return QStringLiteral(":/qt_en.qm");
    }
}

void Language::setLanguage(int language)
{
    // Owned by this object: deleting a translator also uninstalls it.
    auto *translator = new QTranslator(this);
    // That exact file only: no directory, no trimming at "_" or "." and no added suffix.
    if (translator->load(translationFile(language), QString(), QStringLiteral(""),
                         QStringLiteral("")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
