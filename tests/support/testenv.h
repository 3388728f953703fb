#pragma once

#include <QByteArray>
#include <QString>

// Paths of the source and build trees, for tests that need fixture files or helper programs,
// and small values several network tests share.
namespace TestEnv {

inline QString sourceDir() { return QStringLiteral(VISTRELLA_TEST_SOURCE_DIR); }
inline QString binaryDir() { return QStringLiteral(VISTRELLA_TEST_BINARY_DIR); }

// A port on 127.0.0.1 on which nothing listens (it was free a moment ago).
quint16 closedPort();

// Every byte value once, 0 to 255: a binary transfer must carry them unchanged.
QByteArray allByteValues();

} // namespace TestEnv
