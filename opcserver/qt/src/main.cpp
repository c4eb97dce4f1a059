// Pellaton: the OPC server for flow meters on a serial line.
#include "opcserver/CServerApp.h"

int main(int argc, char** argv) {
    return CServerApp().Run(argc, argv);
}
