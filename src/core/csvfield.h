#pragma once

#include <QString>

// One field of the program's ";"-separated text files (table reports and CSV exports).
//
// A field that holds ";", a double quote, CR or LF is written in double quotes with inner
// quotes doubled, so it stays one field. A free text typed by a user (a name, a comment) that
// begins with =, +, -, @, TAB or CR gets a leading "'", so a spreadsheet shows it as text and
// never runs it as a formula. The program's own numbers ("-40", "12.50"), dates and "---" are
// not free texts and pass unchanged. The files are written in code page 1251: a character it
// lacks is written as a numeric character reference ("&#20013;"), the same as in the HTML
// report, and the field is quoted for the reference's ";".
namespace CsvField {

enum class Kind { Value, FreeText };

QString escape(const QString &text, Kind kind = Kind::Value);

} // namespace CsvField
