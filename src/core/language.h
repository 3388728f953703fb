#pragma once

#include <QObject>
#include <QString>

// Installs the interface language of the run from the program's resources.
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
    // stay installed as long as this object lives.
    void setLanguage(int language);

    // Resource path of the translation file for `language`.
    static QString translationFile(int language);

private:
    explicit Language(QObject *parent = nullptr);
    static Language *s_instance;
};
