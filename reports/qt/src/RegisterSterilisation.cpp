#include "reports/RegisterSterilisation.h"

#include "charts/CHCView.h"
#include "charts/CHPView.h"
#include "reports/CSterDlg.h"

void RegisterSterilisation() {
    CHCView::SetSterDialog([](QWidget* parent, int channels) -> std::optional<SterParams> {
        CSterDlg dialog(parent);
        dialog.SetChannelCount(channels);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Params();
    });
}
