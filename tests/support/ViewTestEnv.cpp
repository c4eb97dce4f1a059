// The texts of the view tests come from the built Simplified Chinese language library, and
// their times are shown at UTC however the test program is started.
#include <gtest/gtest.h>

#include <QByteArray>

#include "lang/Resources.h"

namespace {

class ViewTestEnv : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("TZ", "UTC");
        LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
    }
};

[[maybe_unused]] ::testing::Environment* const g_texts =
    ::testing::AddGlobalTestEnvironment(new ViewTestEnv);

}  // namespace
