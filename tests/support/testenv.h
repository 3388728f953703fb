#pragma once

#include <QString>

// Paths of the source and build trees, for tests that need fixture files or helper programs.
namespace TestEnv {

inline QString sourceDir() { return QStringLiteral(VISTRELLA_TEST_SOURCE_DIR); }
inline QString binaryDir() { return QStringLiteral(VISTRELLA_TEST_BINARY_DIR); }

} // namespace TestEnv
