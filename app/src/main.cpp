#include "CKroApp.h"
#include "charts/RegisterHistoryView.h"

int main(int argc, char** argv) {
    CKroApp app(argc, argv);
    if (!app.InitInstance(RegisterHistoryView))
        return 0;
    return app.exec();
}
