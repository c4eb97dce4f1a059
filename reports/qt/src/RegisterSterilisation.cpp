/*
 * Gives the two history views the functions that open their sterilisation and data list dialogs,
 * so the views need not include the dialog classes here.
 */
#include "reports/RegisterSterilisation.h"

#include "charts/CHCView.h"
#include "charts/CHPView.h"
#include "reports/CListDataDlg.h"
#include "reports/CSterDlg.h"

void RegisterSterilisation() {
    CHCView::SetSterDialog([](QWidget* parent, int channels) -> std::optional<SterParams> {
        CSterDlg dialog(parent);
        dialog.SetChannelCount(channels);
        // A cancelled dialog gives an empty optional, which differs from accepted parameters.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Params();
    });
    CHPView::SetListDialog([](CHPView& view) {
        CListDataDlg dialog(&view);
        dialog.SetFile(view.File());
        dialog.SetParams(view.Params().td, view.Params().z, view.Params().trip);
        dialog.SetRange(view.Start(), view.End());
        dialog.SetChannel(view.Params().channel);
        dialog.exec();
    });
}
