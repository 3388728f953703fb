#include "appinfo.h"

QString AppInfo::versionText()
{
    return QStringLiteral("1.0.0");
}
