/*
 * Starts the program: InitInstance is handed a callback that registers the views, lists, exports
 * and dialogs.
 */
#include "CKroApp.h"
#include "acquisition/RegisterRealtimeView.h"
#include "charts/RegisterHistoryView.h"
#include "reports/RegisterDataList.h"
#include "reports/RegisterExcelExport.h"
#include "reports/RegisterHistoryDialogs.h"
#include "reports/RegisterReportViews.h"
#include "reports/RegisterSterilisation.h"

int main(int argc, char** argv) {
    CKroApp app(argc, argv);
    // When InitInstance returns false, the process ends with status 0 and the event loop is not
    // entered.
    if (!app.InitInstance([](CMainFrame& frame) {
            RegisterHistoryView(frame);
            RegisterRealtimeView(frame);
            RegisterDataList(frame);
            RegisterSterilisation();
            RegisterExcelExport();
            RegisterHistoryDialogs();
            RegisterReportViews(frame);
        }))
        return 0;
    return app.exec();
}
