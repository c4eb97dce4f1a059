#include <gtest/gtest.h>

#include <QApplication>

#include "lang/Resources.h"

namespace {
// The application object of the view tests (offscreen) with the Simplified Chinese texts.
class QtTestEnv : public testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "acquisition_view_test";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TZ", "UTC");
        m_app = new QApplication(argc, argv);
        LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
    }

  private:
    QApplication* m_app = nullptr;
};

testing::Environment* const g_qt = testing::AddGlobalTestEnvironment(new QtTestEnv);
}  // namespace
