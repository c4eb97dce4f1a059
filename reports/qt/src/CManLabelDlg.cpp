/*
 * Lists a file's labels for renaming and deletion. Deletions go to the file's CLabelBook at once,
 * while typed names wait in the table until accept writes them. Fill records the stored names in
 * m_shownNames, Renames finds pending edits by comparing the table with them, and Refill puts
 * those edits back after a deletion has rebuilt the table. Table row, m_shownNames entry and label
 * index must therefore stay in step.
 */
#include "reports/CManLabelDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "lang/LangText.h"
#include "platform/qt/StoredText.h"
#include "reports/CEditListCtrl.h"
#include "reports/CLabelBook.h"
#include "reports/DialogSupport.h"
#include "reports/LabelRows.h"
#include "reports/ReportTextIds.h"

namespace {

constexpr int kListId = 1090;
constexpr int kDeleteId = 1088;
constexpr int kDeleteAllId = 1089;
constexpr int kOrderNoteId = 3001;
constexpr int kNameColumn = 2;

QString Text(int control) {
    return ResDialogText(CManLabelDlg::kDialog, control);
}

}  // namespace

CManLabelDlg::CManLabelDlg(QWidget* parent)
    : QDialog(parent), m_list(Named(new CEditListCtrl(this), kListId)) {
    setWindowTitle(Text(0));
    SetLabelColumns(m_list);
    m_list->SetEditedColumn(kNameColumn);
    auto* ok = Named(new QPushButton(Text(1), this), 1);
    auto* remove = Named(new QPushButton(Text(kDeleteId), this), kDeleteId);
    auto* removeAll = Named(new QPushButton(Text(kDeleteAllId), this), kDeleteAllId);
    ok->setDefault(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(Text(kOrderNoteId), this), 0, 0);
    layout->addWidget(m_list, 1, 0, 4, 1);
    layout->addWidget(ok, 1, 1);
    layout->addWidget(remove, 2, 1);
    layout->addWidget(removeAll, 3, 1);
    resize(420, 300);
    connect(ok, &QPushButton::clicked, this, &CManLabelDlg::accept);
    connect(remove, &QPushButton::clicked, this, &CManLabelDlg::OnDelete);
    connect(removeAll, &QPushButton::clicked, this, &CManLabelDlg::OnDeleteAll);
}

CManLabelDlg::~CManLabelDlg() = default;

void CManLabelDlg::SetFile(CQFile* file) {
    m_file = file;
    Fill();
}

// Discards whatever was typed, so callers that want to keep edits collect Renames first. With no
// file the table is left empty.
void CManLabelDlg::Fill() {
    m_list->setRowCount(0);
    m_shownNames.clear();
    if (!m_file)
        return;
    const CLabelBook book(*m_file);
    for (int k = 0; k < book.Count(); ++k) {
        const QStringList texts = LabelRowTexts(k, book.Get(k));
        m_list->AppendRow(texts);
        m_shownNames.push_back(texts[kNameColumn]);
    }
}

// Keys are row numbers as they stand now, so the map must be taken before a deletion shifts them.
// A row with no entry in m_shownNames counts as renamed.
std::map<int, QString> CManLabelDlg::Renames() const {
    std::map<int, QString> renames;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const QString name = m_list->item(row, kNameColumn)->text();
        if (static_cast<size_t>(row) >= m_shownNames.size() || name != m_shownNames[row])
            renames.emplace(row, name);
    }
    return renames;
}

// Only the table gets the pending names; m_shownNames keeps the stored ones from Fill, so the next
// Renames still reports them as edits. A negative mapped index means the edit has no row to return
// to and is dropped.
void CManLabelDlg::Refill(const std::map<int, QString>& renames, int first, int count) {
    Fill();
    for (const auto& [k, name] : renames) {
        const int row = CLabelBook::IndexAfterDeletion(k, first, count);
        if (row >= 0 && row < m_list->rowCount())
            m_list->item(row, kNameColumn)->setText(name);
    }
}

// True means there was nothing to report; otherwise the refusal value is itself the id of the
// message shown.
bool CManLabelDlg::Reported(uint32_t refusal) {
    if (refusal == 0)
        return true;
    ShowReportMessage(this, refusal, QMessageBox::Critical);
    return false;
}

void CManLabelDlg::OnDelete() {
    const int row = m_list->currentRow();
    if (!AskReportQuestion(this, reportid::kConfirmDelete))
        return;
    if (row < 0 || m_list->selectedItems().isEmpty()) {
        ShowReportMessage(this, reportid::kSelectLabel, QMessageBox::Information);
        return;
    }
    if (!m_file)
        return;
    const std::map<int, QString> renames = Renames();
    CLabelBook book(*m_file);
    const int before = book.Count();
    Reported(book.Delete(row));
    // The count comes from the book, not from an assumed success: 6 labels before and 5 after give
    // 1, while a refused deletion gives 0 and the edits return to their own rows.
    Refill(renames, row, before - book.Count());
}

void CManLabelDlg::OnDeleteAll() {
    if (!AskReportQuestion(this, reportid::kConfirmDelete))
        return;
    if (!m_file)
        return;
    const std::map<int, QString> renames = Renames();
    CLabelBook book(*m_file);
    const int before = book.Count();
    Reported(book.DeleteAll());
    // The range starts at label 0 and is as long as the number actually removed, so a refusal that
    // removes nothing keeps the pending names.
    Refill(renames, 0, before - book.Count());
}

void CManLabelDlg::accept() {
    if (m_file) {
        // Only edited names are written back: an unchanged name keeps its stored bytes.
        CLabelBook book(*m_file);
        // Renaming stops at the first refusal, so one message is shown rather than one per
        // remaining name.
        for (const auto& [row, name] : Renames()) {
            if (!Reported(book.Rename(row, QStringToStored(name, 15))))
                break;
        }
        // Reads the names back from the book, so the table and m_shownNames agree again and no
        // edit is left pending.
        Fill();
    }
    QDialog::accept();
}
