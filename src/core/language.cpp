#include "language.h"

#include "resourceinit.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

Language *Language::s_instance = nullptr;

namespace {

// Names the translator of Qt's own texts among the object's children, so that a later language
// can take it off.
const char *const qtTranslatorName = "qtbase";

} // namespace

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

QString Language::qtTranslationFile(int language)
{
    if (language != 1)
        return QString();
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
}

QTranslator *Language::loadedTranslator(const QString &file)
{
    if (file.isEmpty())
        return nullptr;
    // Owned by this object: deleting a translator also uninstalls it.
    auto *translator = new QTranslator(this);
    // That exact file only: no directory, no trimming at "_" or "." and no added suffix.
    if (translator->load(file, QString(), QStringLiteral(""), QStringLiteral("")))
        return translator;
    delete translator;
    return nullptr;
}

void Language::setLanguage(int language)
{
    QTranslator *own = loadedTranslator(translationFile(language));
    if (!own)
        return;
    // Qt's own texts (standard buttons, file dialogs) follow the program's language. Without
    // Qt's file they stay English; the program's texts still change.
    delete findChild<QTranslator *>(QLatin1String(qtTranslatorName), Qt::FindDirectChildrenOnly);
    if (QTranslator *qt = loadedTranslator(qtTranslationFile(language))) {
        qt->setObjectName(QLatin1String(qtTranslatorName));
        QCoreApplication::installTranslator(qt);
    }
    // Installed last, so consulted first.
    QCoreApplication::installTranslator(own);
}
