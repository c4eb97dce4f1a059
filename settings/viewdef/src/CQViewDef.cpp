/*
 * Joins the ini file to the dialogs: ShowQWnd reads the record, lets a dialog edit it and writes
 * it back only after OK. The file path is worked out anew for each read and write.
 */
#include "settings/CQViewDef.h"

#include <QDialog>
#include <memory>

#include "settings/CEngViewDlg.h"
#include "settings/CViewSetDlg.h"
#include "settings/ViewSettings.h"

CQViewDef::CQViewDef() = default;

CQViewDef::CQViewDef(const CQViewDef&) = default;

CQViewDef& CQViewDef::operator=(const CQViewDef&) = default;

CQViewDef::~CQViewDef() = default;

std::string CQViewDef::GetPrivateFile() const {
    return ViewIniPath();
}

void CQViewDef::GetView(_tagViewDef* view) {
    if (view)
        ReadViewSettings(GetPrivateFile(), *view);
}

void CQViewDef::SetView(_tagViewDef* view) {
    if (view)
        WriteViewSettings(GetPrivateFile(), *view);
}

void CQViewDef::ShowQWnd(int language) {
    // Zeroed first because GetView leaves bGridShown alone; otherwise that flag would be
    // indeterminate.
    _tagViewDef view{};
    GetView(&view);
    std::unique_ptr<CViewDefDlg> dialog;
    if (language == 0)
        dialog = std::make_unique<CViewSetDlg>(&view);
    else if (language == 1 || language == 2)
        dialog = std::make_unique<CEngViewDlg>(&view);
    else
        return;
    if (dialog->exec() == QDialog::Accepted)
        SetView(&view);
}
