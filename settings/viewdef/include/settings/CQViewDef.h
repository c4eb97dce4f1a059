#pragma once
// The default display definition of the host program. The object holds nothing: create it
// on the stack, fill a record with GetView, or let the user edit and save it with ShowQWnd.
// The ini file "QViewDef.ini" lives in the folder of the host executable.
#include <string>

#include "settings/ViewDef.h"

#define TAVLO_QVIEWDFT_API __attribute__((visibility("default")))

class TAVLO_QVIEWDFT_API CQViewDef {
  public:
    CQViewDef();
    CQViewDef(const CQViewDef& other);
    CQViewDef& operator=(const CQViewDef& other);
    virtual ~CQViewDef();

    // Fills the record from the ini file (the grid-shown flag is left as it is); missing
    // keys give their defaults. Null does nothing.
    void GetView(_tagViewDef* view);
    // Writes the record to the ini file. Null does nothing.
    void SetView(_tagViewDef* view);
    // Runs the dialog (0 Chinese, 1 and 2 English, any other index nothing; needs the host's
    // QApplication) and saves the record when the user presses OK.
    void ShowQWnd(int language);

  private:
    std::string GetPrivateFile() const;
};
