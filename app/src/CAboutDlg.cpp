/*
 * Builds the About dialog from resource texts; the label and button are children of the dialog,
 * which deletes them with itself, and a click on the button closes it as accepted.
 */
#include "CAboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/CommandIds.h"
#include "lang/LangText.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ResDialogText(res::kAboutDialog, 0));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ResDialogText(res::kAboutDialog, res::kAboutTitle), this));
    auto* ok = new QPushButton(ResDialogText(res::kAboutDialog, 1), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
