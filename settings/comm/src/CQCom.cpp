/*
 * Loads, saves and edits the serial parameters for a host program, always through the ini file in
 * the program folder. ShowQWnd joins the steps: read, edit, then save on OK.
 */
#include "settings/CQCom.h"

#include <QDialog>
#include <memory>

#include "settings/CComSetDlg.h"
#include "settings/CEngCom.h"
#include "settings/ComSettings.h"

CQCom::CQCom() = default;

CQCom::CQCom(const CQCom&) = default;

CQCom& CQCom::operator=(const CQCom&) = default;

CQCom::~CQCom() = default;

std::string CQCom::GetPrivateFile() const {
    return ComIniPath();
}

void CQCom::GetComm(_tagComParam* param) {
    if (param)
        ReadComSettings(GetPrivateFile(), *param);
}

void CQCom::SetComm(_tagComParam* param) {
    if (param)
        WriteComSettings(GetPrivateFile(), *param);
}

void CQCom::ShowQWnd(int language) {
    // Declared before the dialog, which keeps a pointer to it, so it is destroyed after the
    // dialog.
    _tagComParam param{};
    GetComm(&param);
    std::unique_ptr<CComParamDlg> dialog;
    if (language == 0)
        dialog = std::make_unique<CComSetDlg>(&param);
    else
        dialog = std::make_unique<CEngCom>(&param);
    if (dialog->exec() == QDialog::Accepted)
        SetComm(&param);
}
