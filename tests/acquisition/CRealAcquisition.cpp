/*
 * Runs both halves of a set-up in one call, keeping the progress object alive until FinishSetup
 * returns.
 */
#include "CRealAcquisition.h"

#include "CTestProgress.h"

SetupOutcome CRealAcquisition::SetUp(const CSimLine& line, const _tagViewDef& view) {
    CTestProgress progress;
    if (!engine.StartSetup(line.Param(), progress))
        return SetupOutcome::Fail(0);
    return engine.FinishSetup(view);
}
