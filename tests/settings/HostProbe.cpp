// A host program of the two settings libraries: prints what they read from the ini files
// next to it.
#include <cstdio>

#include "settings/CQCom.h"
#include "settings/CQViewDef.h"

int main() {
    _tagComParam param{};
    CQCom().GetComm(&param);
    _tagViewDef view{};
    CQViewDef().GetView(&view);
    std::printf("port=%s address=%d interval=%d grid=%u ylow=%.3f\n", param.szPort, param.nAddress,
                param.nInterval, view.clrGrid, view.fYLow);
    return 0;
}
