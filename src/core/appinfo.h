#pragma once

#include <QString>

// Names that identify the program to the desktop, the settings store and the user.
namespace AppInfo {

inline QString applicationName() { return QStringLiteral("VISTRELLA Statistics"); }
inline QString organizationName() { return QStringLiteral("VISTRELLA"); }
QString versionText();

} // namespace AppInfo
