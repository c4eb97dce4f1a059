#include "CKroApp.h"

int main(int argc, char** argv) {
    CKroApp app(argc, argv);
    if (!app.InitInstance())
        return 0;
    return app.exec();
}
