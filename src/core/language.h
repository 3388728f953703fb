#pragma once

#include <QObject>
#include <QString>

class QTranslator;

// Installs the interface language of the run from the program's resources, and Qt's own
// translation of that language from Qt's translations folder where there is one.
//
// One object per process. The language is chosen once at start-up; a language change takes
// effect through a restart, so nothing retranslates itself here.
class Language : public QObject
{
    Q_OBJECT
public:
    static void createInstance();
    static Language *instance();
    static void destroyInstance();

    // Installs the translation for `language`: 1 Russian, 2 Italian (not shipped: nothing is
    // installed), anything else English. A file that does not load leaves the texts in their
    // source form. Each call adds a translator on top of the earlier ones; the translators
    // stay installed as long as this object lives. Russian also installs Qt's own Russian
    // translation, for the texts of Qt's dialogs and standard buttons, when Qt's translations
    // folder has it; a later language that loads takes it off again.
    void setLanguage(int language);

    // Resource path of the translation file for `language`.
    static QString translationFile(int language);
    // Path of Qt's own translation for `language` in Qt's translations folder; empty where the
    // language has none (English).
    static QString qtTranslationFile(int language);

private:
    explicit Language(QObject *parent = nullptr);
    // A translator of this object loaded from `file`, or null when the file does not load.
    QTranslator *loadedTranslator(const QString &file);
    static Language *s_instance;
};
