#pragma once
// The reason a segmented file could not be opened, in the interface language.
#include <QString>

#include "datafile/GrfOpenError.h"

// Empty for kind None.
QString GrfOpenErrorText(const GrfOpenError& error);
