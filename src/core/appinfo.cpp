/*
 * Returns the program's version text as a fixed literal.
 */
#include "appinfo.h"

QString AppInfo::versionText()
{
    return QStringLiteral("3.4.2969");
}
