#pragma once
// The serial parameters of the host program. The object holds nothing: create it on the
// stack, fill a record with GetComm, or let the user edit and save them with ShowQWnd.
// The ini file "QCom.ini" lives in the folder of the host executable.
#include <string>

#include "settings/ComParam.h"

#define TAVLO_QCOMM_API __attribute__((visibility("default")))

class TAVLO_QCOMM_API CQCom {
  public:
    CQCom();
    CQCom(const CQCom& other);
    CQCom& operator=(const CQCom& other);
    virtual ~CQCom();

    // Fills the whole record from the ini file; missing keys give their defaults.
    // Null does nothing.
    void GetComm(_tagComParam* param);
    // Writes the whole record to the ini file. Null does nothing.
    void SetComm(_tagComParam* param);
    // Runs the settings dialog (0 Chinese, any other index English; needs the host's
    // QApplication) and saves the record when the user presses OK.
    void ShowQWnd(int language);

  private:
    std::string GetPrivateFile() const;
};
