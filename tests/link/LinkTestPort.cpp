/*
 * Makes a test's temporary folder the program folder and fills in the serial parameters, leaving
 * port, station and read retries to the caller.
 */
#include "LinkTestPort.h"

#include <cstring>

#include "platform/ProgramSettings.h"

LinkTestPort::LinkTestPort() {
    SetProgramFolder(m_folder.Path());
}

_tagComParam LinkTestPort::Param(const char* port, uint8_t station, int32_t retries) {
    _tagComParam param{};
    // The structure starts zeroed, so copying at most size - 1 characters keeps the name
    // terminated.
    strncpy(param.szPort, port, sizeof(param.szPort) - 1);
    param.nBaudrate = 57600;
    param.nAddress = station;
    param.nReadIntervalTimeout = 20;
    param.nReadTotalTimeoutConstant = 500;
    param.nReadTotalTimeoutMultiplier = 0;
    param.nWriteTotalTimeoutConstant = 200;
    param.nWriteTotalTimeoutMultiplier = 1;
    param.nReadErrorTimes = retries;
    param.nWriteErrorTimes = 1;
    param.nParity = 0;
    param.nInterval = 1;
    return param;
}
