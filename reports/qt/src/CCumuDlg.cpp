/*
 * Shows the cumulative total of the listed channels of one data file in a modeless window, one row
 * per channel, and copies them as text. ShowFresh replaces a previous dialog of the same owner,
 * binds the file and shows the new one, which fills the list. RefreshValues then updates the
 * totals in place and falls back to a full fill when the set of listed channels has changed. The
 * file is borrowed and is read again at each fill, refresh and copy, so it must outlive the
 * dialog's use of it.
 */
#include "reports/CCumuDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "datafile/CQFile.h"
#include "lang/LangText.h"
#include "platform/CodePage.h"
#include "platform/qt/StoredText.h"
#include "reports/CumulativeTotals.h"

namespace {

enum : uint32_t {
    kDialog = 168,
    kCopyButton = 1078,
    kCloseButton = 2,
    kNumberTitle = 61255,
    kChannelTitle = 61256,
    kTotalTitle = 61257,
    kCaption = 61258,
};

constexpr int kTotalColumn = 2;

}  // namespace

CCumuDlg::CCumuDlg(QWidget* parent) : QDialog(parent), m_list(new QTableWidget(0, 3, this)) {
    setWindowTitle(ResDialogText(kDialog, 0));
    m_list->setObjectName("list1077");
    m_list->setHorizontalHeaderLabels(
        {ResString(kNumberTitle), ResString(kChannelTitle), ResString(kTotalTitle)});
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->verticalHeader()->hide();
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setColumnWidth(0, 45);
    m_list->setColumnWidth(1, 150);
    m_list->setColumnWidth(2, 100);
    auto* copy = new QPushButton(ResDialogText(kDialog, kCopyButton), this);
    auto* close = new QPushButton(ResDialogText(kDialog, kCloseButton), this);
    copy->setObjectName("button1078");
    connect(copy, &QPushButton::clicked, this, &CCumuDlg::OnCopy);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(340, 300);
}

// The owner must not be null, since its children are searched. The file is set before ShowModeless
// because that call fills the list from it.
CCumuDlg* CCumuDlg::ShowFresh(QWidget* owner, CQFile* file) {
    // findChildren returns a list of its own, so deleting a dialog inside the loop does not
    // disturb the iteration.
    for (CCumuDlg* old : owner->findChildren<CCumuDlg*>(Qt::FindDirectChildrenOnly)) {
        old->close();
        delete old;
    }
    auto* dialog = new CCumuDlg;
    dialog->SetFile(file);
    dialog->ShowModeless(owner);
    return dialog;
}

void CCumuDlg::ShowModeless(QWidget* owner) {
    m_owner = owner;
    // The window flag has to be passed again: setParent without flags would turn the dialog into a
    // child widget embedded in the owner. Reparenting also hides the widget, so show comes last.
    setParent(owner, Qt::Dialog);
    setModal(false);
    FillList();
    show();
}

void CCumuDlg::FillList() {
    m_list->setRowCount(0);
    // m_listed maps a row to its channel number, which can differ from the row when channels are
    // left out. Without a file the list stays empty and the title has no device part.
    m_listed.clear();
    QString caption = ResString(kCaption);
    if (m_file) {
        m_listed = ListedChannels(*m_file);
        m_list->setRowCount(static_cast<int>(m_listed.size()));
        for (int row = 0; row < static_cast<int>(m_listed.size()); ++row) {
            const int ch = m_listed[static_cast<size_t>(row)];
            m_list->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
            m_list->setItem(row, 1,
                            new QTableWidgetItem(StoredToQString(m_file->GetChannelName(ch))));
            m_list->setItem(
                row, kTotalColumn,
                new QTableWidgetItem(QString::fromStdString(ChannelTotalText(*m_file, ch))));
        }
        caption += "    Dev:[" + StoredToQString(m_file->GetDeviceName()) + "]";
    }
    setWindowTitle(caption);
}

void CCumuDlg::RefreshValues() {
    if (!m_file)
        return;
    // Rows stay valid only while the channels are the same in the same order; otherwise totals
    // would land beside the wrong names. In the usual case just the total column is rewritten, and
    // the existing items are kept.
    if (ListedChannels(*m_file) != m_listed) {
        FillList();
        return;
    }
    for (int row = 0; row < static_cast<int>(m_listed.size()); ++row) {
        const std::string text = ChannelTotalText(*m_file, m_listed[static_cast<size_t>(row)]);
        m_list->item(row, kTotalColumn)->setText(QString::fromStdString(text));
    }
}

// The stored names go to the clipboard as they are, whatever the interface language.
void CCumuDlg::OnCopy() {
    // The text is made from the file at the moment of the click, not from the table, so it can
    // hold newer totals than those displayed.
    if (!m_file)
        return;
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(GbkToUtf8(CumulativeCopyText(*m_file))));
}
