#include "csvexportrow.h"

// The row is a plain value record; everything is defined inline in the header.
