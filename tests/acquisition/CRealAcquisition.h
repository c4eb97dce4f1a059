#pragma once
// An acquisition engine as the program runs it, with the real plug-in loader, the system clock
// and sleeper, on a data file of its own, set up against a simulator line.
#include "CSimLine.h"
#include "acquisition/CAcqEngine.h"
#include "acquisition/CPluginLoader.h"
#include "acquisition/CSystemClock.h"
#include "acquisition/CSystemSleeper.h"
#include "datafile/CQFile.h"
#include "settings/ViewDef.h"

struct CRealAcquisition {
    // The whole set-up from the line's "COM7" with the given display defaults.
    SetupOutcome SetUp(const CSimLine& line, const _tagViewDef& view);

    CPluginLoader loader;
    CSystemClock clock;
    CSystemSleeper sleeper;
    CQFile file;
    CAcqEngine engine{file, clock, sleeper, loader};
};
