#pragma once
// The serial parameters in "QCom.ini" (section "ComSet") in the program folder. Plain C++:
// safe on worker threads and without a QApplication.
#include <string>

#include "settings/ComParam.h"

// The program folder + "QCom.ini".
std::string ComIniPath();

// "COM1", 9600 baud, address 8, time-outs 20/20/5/50/5, retries 2 and 3, no parity, 1 s.
_tagComParam DefaultComParam();

// Every key of the record; a missing file, section or key gives its default. The port name
// is read through a 6-byte buffer, so at most 5 characters reach the record.
void ReadComSettings(const std::string& path, _tagComParam& param);

// Writes all twelve keys, in the order the file has always had. False when a write failed.
bool WriteComSettings(const std::string& path, const _tagComParam& param);
