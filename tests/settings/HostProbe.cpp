// A host program of the two settings libraries: prints what they read from the ini files of
// its program folder (the folder given as its argument, else its own).
#include <cstdio>

#include "platform/ProgramSettings.h"
#include "settings/CQCom.h"
#include "settings/CQViewDef.h"

int main(int argc, char** argv) {
    if (argc > 1)
        SetProgramFolder(argv[1]);
    _tagComParam param{};
    CQCom().GetComm(&param);
    _tagViewDef view{};
    CQViewDef().GetView(&view);
    std::printf("port=%s address=%d interval=%d grid=%u ylow=%.3f\n", param.szPort, param.nAddress,
                param.nInterval, view.clrGrid, view.fYLow);
    return 0;
}
