#pragma once
// Shared pieces of the dialog tests: a history view over a generated file with exact values,
// the dialogs hooked in, and controls found by their ids.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "ReportFixtures.h"
#include "TempFolder.h"
#include "charts/CHCView.h"
#include "reports/RegisterHistoryDialogs.h"

template <typename Widget>
Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

inline void Click(QWidget* dialog, int id) {
    Control<QPushButton>(dialog, id)->click();
}

inline void Type(QWidget* dialog, int id, const QString& text) {
    Control<QLineEdit>(dialog, id)->setText(text);
}

constexpr int kInterval = 10;

// Channel 0: 5.00 at records 3 and 6 (4.95), 9 (5.05); channel 1: 5.00 at records 0 and 15.
struct DialogFixture : testing::Test {
    static void SetUpTestSuite() { RegisterHistoryDialogs(); }
    DialogFixture() {
        path = folder.File("history.plr");
        spec = ExactSpec(2, 100, kInterval);
        spec.labels = {{mkfixture::StartOf(spec) + 500, "late"},
                       {mkfixture::StartOf(spec) + 20, "early"}};
        EXPECT_TRUE(WriteExactFile(
            path, spec,
            {{0, 3, 1000}, {0, 6, 990}, {0, 9, 1010}, {0, 12, 988}, {1, 0, 1000}, {1, 15, 1000}}));
        start = mkfixture::StartOf(spec);
    }
    std::unique_ptr<CHCView> OpenView() {
        auto view = CHCView::OpenFile(QString::fromStdString(path));
        if (view) {
            view->resize(900, 500);
            view->show();
        }
        return view;
    }

    TempFolder folder;
    std::string path;
    mkfixture::NativeSpec spec;
    int64_t start = 0;
};
