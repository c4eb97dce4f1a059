#include "QtTestEnv.h"

// Registered before main runs: every widget test binary has its application object.
static testing::Environment* const g_qt = testing::AddGlobalTestEnvironment(new QtTestEnv);
