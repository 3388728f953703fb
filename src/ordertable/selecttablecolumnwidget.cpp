#include "selecttablecolumnwidget.h"
